// The trigger column: the program's trigger panels, kept in order of their
// start times.
#include "app/main_frame.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/gauge.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/wupdlock.h>

#include "editor/interval.h"
#include "editor/trigger_rtc.h"
#include "window/window_fit.h"

namespace {

// The margin around each trigger panel in the column.
constexpr int kTriggerBorder = 5;

}  // namespace

TriggerRTC* MainFrame::AppendTrigger(uint32_t timeOfDay, uint8_t days)
{
    auto* trigger = new TriggerRTC(m_triggerColumn, "Trigger", timeOfDay, true, wxID_ANY,
                                   wxDefaultPosition, wxSize(-1, -1), wxTAB_TRAVERSAL);
    m_triggers.push_back(trigger);
    trigger->SetDays(days);
    m_triggerSizer->Add(trigger, 0, wxEXPAND | wxALL, kTriggerBorder);
    RefreshDuplicateItem();
    return trigger;
}

void MainFrame::SortTriggers()
{
    for (TriggerRTC* trigger : m_triggers)
        m_triggerSizer->Detach(trigger);
    // Stable, so triggers of the same start time keep their order, as undo
    // and redo bring it back.
    std::stable_sort(m_triggers.begin(), m_triggers.end(), [](TriggerRTC* a, TriggerRTC* b) {
        return a->m_time.Get() < b->m_time.Get();
    });
    for (TriggerRTC* trigger : m_triggers)
        m_triggerSizer->Add(trigger, 0, wxEXPAND | wxALL, kTriggerBorder);
    NumberTriggers();
    m_triggerColumn->Layout();
    m_triggerColumn->FitInside();
    KeepTriggersWhole();
}

void MainFrame::RemoveTrigger(TriggerRTC* trigger)
{
    auto found = std::find(m_triggers.begin(), m_triggers.end(), trigger);
    if (found != m_triggers.end()) {
        m_triggers.erase(found);
        m_triggerSizer->Detach(trigger);
        trigger->Hide();
        if (m_lastFocusedTrigger == trigger)
            m_lastFocusedTrigger = nullptr;
        RefreshDuplicateItem();
        // The panel's own delete button is still handling its click.
        wxTheApp->ScheduleForDestruction(trigger);
        NumberTriggers();
    }
    // With no trigger left there is nothing to save.
    SetModified(!m_triggers.empty());
    m_triggerColumn->Layout();
    m_triggerColumn->FitInside();
    KeepTriggersWhole();
}

void MainFrame::NumberTriggers()
{
    // Screen readers hear each trigger's place in the column's order.
    for (size_t i = 0; i < m_triggers.size(); ++i)
        m_triggers[i]->ShowPlace(i + 1);
}

void MainFrame::KeepTriggersWhole()
{
    // Panels grow with the text size. Scrolling sideways would hide a
    // panel's right part, where its texts and buttons are, so the window
    // keeps room for the widest panel beside the vertical scroll bar.
    int widest = 0;
    for (const TriggerRTC* trigger : m_triggers)
        widest = std::max(widest, trigger->GetMinSize().x);
    int width = wxDefaultCoord;
    if (widest > 0)
        width = widest + 2 * kTriggerBorder +
                wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_triggerColumn);
    if (m_triggerColumn->GetMinSize().x != width) {
        m_triggerColumn->SetMinSize(wxSize(width, wxDefaultCoord));
        Layout();
    }
    // A panel added or removed can change what the column needs in either
    // direction, not only its width.
    FitAroundControls(this);
}

void MainFrame::ClearTriggers()
{
    for (TriggerRTC* trigger : m_triggers)
        trigger->Destroy();
    m_triggers.clear();
    m_lastFocusedTrigger = nullptr;
    RefreshDuplicateItem();
    ShowMemoryUsage(0);
}

Program MainFrame::GetProgram() const
{
    Program program;
    program.reserve(m_triggers.size());
    for (const TriggerRTC* panel : m_triggers) {
        ProgramTrigger trigger;
        trigger.startMs = panel->m_time.Get();
        trigger.days = panel->GetDays();
        for (const Interval* row : panel->m_intervals)
            trigger.intervals.push_back({row->m_state, row->m_time.Get()});
        program.push_back(std::move(trigger));
    }
    return program;
}

void MainFrame::SetProgram(const Program& program)
{
    // One layout for the whole program rather than one per panel.
    wxWindowUpdateLocker frozen(m_triggerColumn);
    // The panels there are show the program's first triggers, and only the
    // missing ones are made: making a panel is slow, and an undone edit
    // changes one value of the program.
    while (m_triggers.size() > program.size()) {
        if (m_lastFocusedTrigger == m_triggers.back())
            m_lastFocusedTrigger = nullptr;
        m_triggers.back()->Destroy();
        m_triggers.pop_back();
    }
    RefreshDuplicateItem();
    for (size_t i = 0; i < program.size(); ++i) {
        if (i < m_triggers.size()) {
            m_triggers[i]->SetTrigger(program[i]);
            continue;
        }
        TriggerRTC* panel = AppendTrigger(program[i].startMs, program[i].days);
        for (const ProgramInterval& interval : program[i].intervals)
            panel->AddInterval(interval.on, interval.durationMs);
    }
    SortTriggers();
    // A program given as a whole shows its whole image, frame included, even
    // without a trigger; edits show an empty program as an empty gauge.
    std::vector<uint8_t> image;
    BuildDeviceImage(image);
    ShowMemoryUsage(image.size());
}
