// Committing the edit in progress before a command reads the program.
#include "app/main_frame.h"

#include <wx/textctrl.h>

#include "editor/interval.h"
#include "editor/trigger_rtc.h"

namespace {

// The focused time or length text and its panel; both null when the focus is
// elsewhere.
struct FocusedText {
    TriggerRTC* trigger = nullptr;
    Interval* interval = nullptr;
};

FocusedText FindFocusedText(const std::vector<TriggerRTC*>& triggers)
{
    wxWindow* focus = wxWindow::FindFocus();
    if (!focus)
        return {};
    for (TriggerRTC* trigger : triggers) {
        if (focus == trigger->m_timeText)
            return {trigger, nullptr};
        for (Interval* interval : trigger->m_intervals) {
            if (focus == interval->m_durationText)
                return {nullptr, interval};
        }
    }
    return {};
}

}  // namespace

bool MainFrame::HasPendingEdit() const
{
    const FocusedText text = FindFocusedText(m_triggers);
    return (text.trigger && text.trigger->HasPendingTimeEdit()) ||
           (text.interval && text.interval->HasPendingDurationEdit());
}

void MainFrame::CommitPendingEdit()
{
    // A text that shows its value unchanged is left alone: reading it would
    // report an edit where there was none.
    const FocusedText text = FindFocusedText(m_triggers);
    if (text.trigger && text.trigger->HasPendingTimeEdit())
        text.trigger->ReadTimeText();
    if (text.interval && text.interval->HasPendingDurationEdit())
        text.interval->ReadDurationText();
}
