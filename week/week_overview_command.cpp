// View > Week Overview: the program as the window shows it, drawn as a week.
#include "app/main_frame.h"
#include "week/week_overview_dialog.h"

void MainFrame::OnWeekOverview(wxCommandEvent&)
{
    CommitPendingEdit();
    WeekOverviewDialog dialog(this, ComputeWeekOverview(GetProgram()));
    dialog.ShowModal();
}
