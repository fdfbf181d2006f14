// Committing the edit in progress before a command reads the program.
#include "app/main_frame.h"

#include <wx/textctrl.h>

#include "editor/interval.h"
#include "editor/trigger_rtc.h"

void MainFrame::CommitPendingEdit()
{
    // A text that shows its value unchanged is left alone: reading it would
    // mark an untouched program modified.
    wxWindow* focus = FindFocus();
    if (!focus)
        return;
    for (TriggerRTC* trigger : m_triggers) {
        if (focus == trigger->m_timeText) {
            if (trigger->HasPendingTimeEdit())
                trigger->ReadTimeText();
            return;
        }
        for (Interval* interval : trigger->m_intervals) {
            if (focus == interval->m_durationText) {
                if (interval->HasPendingDurationEdit())
                    interval->ReadDurationText();
                return;
            }
        }
    }
}
