// Insert > Clock Trigger.
#include "app/main_frame.h"

#include "editor/trigger_dialog.h"
#include "editor/trigger_rtc.h"

// Turns the time and days accepted in a modal dialog into a new trigger.
void MainFrame::OnInsertClockTrigger(wxCommandEvent&)
{
    TriggerDialog dialog(this, wxID_ANY, "Tavlin - Insert Trigger", wxDefaultPosition,
                         FromDIP(wxSize(225, 135)), wxDEFAULT_DIALOG_STYLE);
    if (dialog.ShowModal() != wxID_OK)
        return;
    AppendTrigger(dialog.m_trigger->m_time.Get(), dialog.m_trigger->GetDays());
    SortTriggers();
    // Comes last: it records GetProgram() as an undo step, which must already hold the sorted
    // trigger.
    SetModified(true);
}
