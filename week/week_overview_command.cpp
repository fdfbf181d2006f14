// View > Week Overview.
#include "week/week_overview_command.h"

#include "week/week_overview_dialog.h"

// Computes the week once, before the modal dialog opens, from the program given.
void ShowWeekOverview(wxWindow* parent, const Program& program)
{
    WeekOverviewDialog dialog(parent, ComputeWeekOverview(program));
    dialog.ShowModal();
}
