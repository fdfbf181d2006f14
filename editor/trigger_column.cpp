// The trigger column: its panels kept in order of their start times, the
// program they show, and where the focus goes among them.
#include "editor/trigger_column.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/wupdlock.h>

#include "editor/control_description.h"
#include "editor/empty_column_hint.h"
#include "editor/interval.h"
#include "editor/trigger_rtc.h"
#include "editor/value_text.h"
#include "program/program_problems.h"

namespace {

// The margin around each trigger panel in the column.
constexpr int kTriggerBorder = 5;

}  // namespace

TriggerColumn::TriggerColumn(wxWindow* parent, TriggerColumnOwner& owner)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL,
                       "panel"),
      m_owner(&owner)
{
    SetScrollRate(5, 5);
    ShowHintWhileEmpty(this);
    m_triggerSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(m_triggerSizer);
    Layout();
    m_triggerSizer->Fit(this);
    Connect(wxEVT_CHILD_FOCUS, wxChildFocusEventHandler(TriggerColumn::OnChildFocus));
}

TriggerColumn::~TriggerColumn()
{
    Disconnect(wxEVT_CHILD_FOCUS, wxChildFocusEventHandler(TriggerColumn::OnChildFocus));
}

TriggerRTC* TriggerColumn::AppendTrigger(uint32_t timeOfDay, uint8_t days)
{
    auto* trigger = new TriggerRTC(this, *this, "Trigger", timeOfDay, true, wxID_ANY,
                                   wxDefaultPosition, wxSize(-1, -1), wxTAB_TRAVERSAL);
    m_triggers.push_back(trigger);
    trigger->SetDays(days);
    m_triggerSizer->Add(trigger, 0, wxEXPAND | wxALL, FromDIP(kTriggerBorder));
    return trigger;
}

void TriggerColumn::SortTriggers()
{
    if (!m_owner)
        return;
    // Stable, so triggers of the same start time keep their order, as undo
    // and redo bring it back.
    std::stable_sort(m_triggers.begin(), m_triggers.end(), [](TriggerRTC* a, TriggerRTC* b) {
        return a->m_time.Get() < b->m_time.Get();
    });
    ShowInListOrder();
    KeepTriggersWhole();
}

void TriggerColumn::ShowInListOrder()
{
    for (TriggerRTC* trigger : m_triggers)
        m_triggerSizer->Detach(trigger);
    for (TriggerRTC* trigger : m_triggers)
        m_triggerSizer->Add(trigger, 0, wxEXPAND | wxALL, FromDIP(kTriggerBorder));
    // Screen readers hear each trigger's place in the order, and Tab goes
    // through the triggers in it.
    for (size_t i = 0; i < m_triggers.size(); ++i) {
        m_triggers[i]->ShowPlace(i + 1);
        if (i > 0)
            m_triggers[i]->MoveAfterInTabOrder(m_triggers[i - 1]);
    }
    Layout();
    FitInside();
}

void TriggerColumn::RemoveTrigger(TriggerRTC* trigger)
{
    if (!m_owner)
        return;
    auto found = std::find(m_triggers.begin(), m_triggers.end(), trigger);
    TriggerRTC* next = nullptr;
    if (found != m_triggers.end()) {
        found = m_triggers.erase(found);
        // The focus goes on to the next trigger's start time (else the
        // previous one's, else the button that inserts the first), never
        // nowhere: the next key must not land on another delete button by
        // surprise.
        if (found != m_triggers.end())
            next = *found;
        else if (!m_triggers.empty())
            next = m_triggers.back();
        m_triggerSizer->Detach(trigger);
        trigger->Hide();
        Forget(trigger);
        // The panel's own delete button is still handling its click.
        wxTheApp->ScheduleForDestruction(trigger);
    }
    // With no trigger left there is nothing to save.
    m_owner->SetModified(!m_triggers.empty());
    ShowInListOrder();
    KeepTriggersWhole();
    if (next) {
        TellChangesBeforeFocusing(next->m_timeText);
        next->m_timeText->SetFocus();
    } else if (m_triggers.empty())
        FocusEmptyColumnHint(this);
}

void TriggerColumn::ClearTriggers()
{
    for (TriggerRTC* trigger : m_triggers)
        trigger->Destroy();
    m_triggers.clear();
    m_lastFocusedTrigger = nullptr;
}

void TriggerColumn::SetModified(bool modified)
{
    if (m_owner)
        m_owner->SetModified(modified);
}

void TriggerColumn::KeepTriggersWhole()
{
    if (!m_owner)
        return;
    // Panels grow with the text size. Scrolling sideways would hide a
    // panel's right part, where its texts and buttons are, so the window
    // keeps room for the widest panel beside the vertical scroll bar.
    int widest = 0;
    for (const TriggerRTC* trigger : m_triggers)
        widest = std::max(widest, trigger->GetMinSize().x);
    int width = wxDefaultCoord;
    if (widest > 0)
        width = widest + 2 * FromDIP(kTriggerBorder) + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    if (GetMinSize().x != width) {
        SetMinSize(wxSize(width, wxDefaultCoord));
        GetParent()->Layout();
    }
    // A panel added or removed can change what the column needs in either
    // direction, not only its width.
    m_owner->FitAroundColumn();
}

Program TriggerColumn::GetProgram() const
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

void TriggerColumn::SetProgram(const Program& program)
{
    // One layout for the whole program rather than one per panel.
    wxWindowUpdateLocker frozen(this);
    // The panels there are show the program's first triggers, and only the
    // missing ones are made: making a panel is slow, and an undone edit
    // changes one value of the program.
    while (m_triggers.size() > program.size()) {
        Forget(m_triggers.back());
        m_triggers.back()->Destroy();
        m_triggers.pop_back();
    }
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
}

TriggerRTC* TriggerColumn::TriggerToDuplicate() const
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

bool TriggerColumn::DuplicateTrigger()
{
    TriggerRTC* original = TriggerToDuplicate();
    if (!original)
        return false;
    const size_t index = static_cast<size_t>(
        std::find(m_triggers.begin(), m_triggers.end(), original) - m_triggers.begin());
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
    return true;
}

void TriggerColumn::OnChildFocus(wxChildFocusEvent& event)
{
    // The column scrolls a focused control into view on this event too.
    event.Skip();
    // The toolkit scrolls so that some of the focused control's panel shows;
    // the control itself is what must be in view.
    wxWindow* focused = FindFocus();
    if (focused && IsDescendant(focused))
        ScrollIntoView(focused);
    for (wxWindow* window = event.GetWindow(); window; window = window->GetParent()) {
        auto found = std::find(m_triggers.begin(), m_triggers.end(), window);
        if (found != m_triggers.end()) {
            m_lastFocusedTrigger = *found;
            return;
        }
    }
}

void TriggerColumn::Forget(const TriggerRTC* trigger)
{
    if (m_lastFocusedTrigger == trigger)
        m_lastFocusedTrigger = nullptr;
}

wxWindow* TriggerColumn::ControlAtFault(const ProgramProblem& problem) const
{
    if (problem.trigger >= m_triggers.size())
        return nullptr;
    TriggerRTC* trigger = m_triggers[problem.trigger];
    switch (problem.place) {
    case ProblemPlace::kIntervalList:
        return trigger->m_addIntervalButton;
    case ProblemPlace::kStartTime:
        return trigger->m_timeText;
    case ProblemPlace::kIntervalLength:
        if (problem.interval < trigger->m_intervals.size())
            return trigger->m_intervals[problem.interval]->m_durationText;
        return nullptr;
    case ProblemPlace::kNone:
    case ProblemPlace::kProgram:
        break;
    }
    return nullptr;
}

void TriggerColumn::LeadToProblem(const ProgramProblem& problem)
{
    if (wxWindow* control = ControlAtFault(problem)) {
        ScrollIntoView(control);
        control->SetFocus();
    }
}

void TriggerColumn::ScrollIntoView(wxWindow* control)
{
    // In the middle where the column has room for it; a control whole in
    // view stays where it is.
    const wxRect rect(ScreenToClient(control->GetScreenPosition()), control->GetSize());
    const int viewHeight = GetClientSize().y;
    if (rect.GetTop() >= 0 && rect.GetBottom() < viewHeight)
        return;
    int unitX = 0;
    int unitY = 0;
    GetScrollPixelsPerUnit(&unitX, &unitY);
    if (unitY <= 0)
        return;
    const int top =
        CalcUnscrolledPosition(rect.GetPosition()).y - std::max(0, (viewHeight - rect.height) / 2);
    Scroll(-1, std::max(0, top / unitY));
}

ValueText* TriggerColumn::FocusedValueText() const
{
    auto* text = dynamic_cast<ValueText*>(FindFocus());
    return text && IsDescendant(text) ? text : nullptr;
}

bool TriggerColumn::HasPendingEdit() const
{
    const ValueText* text = FocusedValueText();
    return text && text->HasPendingEdit();
}

bool TriggerColumn::CommitPendingEdit()
{
    ValueText* text = FocusedValueText();
    return !text || text->CommitPendingEdit();
}
