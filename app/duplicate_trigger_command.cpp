// Edit > Duplicate Trigger: a copy of a trigger, inserted as a new one.
#include "app/main_frame.h"

#include <algorithm>

#include <wx/menu.h>
#include <wx/textctrl.h>

#include "editor/trigger_rtc.h"

void MainFrame::OnDuplicateTrigger(wxCommandEvent&)
{
    TriggerRTC* original = TriggerToDuplicate();
    if (!original)
        return;
    const size_t index =
        static_cast<size_t>(std::find(m_triggers.begin(), m_triggers.end(), original) -
                            m_triggers.begin());
    const ProgramTrigger trigger = GetProgram()[index];
    TriggerRTC* copy = AppendTrigger(trigger.startMs, trigger.days);
    for (const ProgramInterval& interval : trigger.intervals)
        copy->AddInterval(interval.on, interval.durationMs);
    // Sorted like any new trigger: after the original, which has the same
    // start time.
    SortTriggers();
    SetModified(true);
    // The copy is where the user goes on, most likely to change its time.
    copy->m_timeText->SetFocus();
}

TriggerRTC* MainFrame::TriggerToDuplicate() const
{
    if (m_triggers.empty())
        return nullptr;
    for (wxWindow* window = FindFocus(); window; window = window->GetParent()) {
        auto found = std::find(m_triggers.begin(), m_triggers.end(), window);
        if (found != m_triggers.end())
            return *found;
    }
    if (std::find(m_triggers.begin(), m_triggers.end(), m_lastFocusedTrigger) != m_triggers.end())
        return m_lastFocusedTrigger;
    // No trigger has had the focus yet: the one at the top.
    return m_triggers.front();
}

void MainFrame::OnChildFocus(wxChildFocusEvent& event)
{
    // The column scrolls a focused control into view on this event too.
    event.Skip();
    for (wxWindow* window = event.GetWindow(); window; window = window->GetParent()) {
        auto found = std::find(m_triggers.begin(), m_triggers.end(), window);
        if (found != m_triggers.end()) {
            m_lastFocusedTrigger = *found;
            return;
        }
    }
}

void MainFrame::RefreshDuplicateItem()
{
    m_editMenu->Enable(MenuItemId(&MainFrame::OnDuplicateTrigger), !m_triggers.empty());
}
