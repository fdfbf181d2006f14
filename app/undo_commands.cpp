// Edit > Undo and Redo: the program steps back and forth through the
// history that SetModified records; the "*" is whether the shown program is
// the saved one. An opened program starts the history afresh.
#include "app/main_frame.h"

#include <algorithm>
#include <vector>

#include <wx/stattext.h>

#include "editor/control_description.h"
#include "editor/trigger_rtc.h"
#include "program/program_change.h"

namespace {

// The controls of a panel that take the focus, in the order of its children.
void CollectFocusable(wxWindow* window, std::vector<wxWindow*>& controls)
{
    for (wxWindow* child : window->GetChildren()) {
        if (child->IsShown() && child->AcceptsFocus())
            controls.push_back(child);
        CollectFocusable(child, controls);
    }
}

std::vector<wxWindow*> FocusableIn(wxWindow* panel)
{
    std::vector<wxWindow*> controls;
    CollectFocusable(panel, controls);
    return controls;
}

}  // namespace

void MainFrame::OnUndo(wxCommandEvent&)
{
    StepHistory(true);
}

void MainFrame::OnRedo(wxCommandEvent&)
{
    StepHistory(false);
}

void MainFrame::StepHistory(bool back)
{
    if (back ? !m_history.CanUndo() : !m_history.CanRedo())
        return;
    // Where the focus is: which trigger, and which of its controls.
    size_t focusedTrigger = ProgramChange::kNone;
    size_t focusedControl = 0;
    wxWindow* focused = FindFocus();
    for (size_t i = 0; i < m_triggers.size() && focused; ++i) {
        const std::vector<wxWindow*> controls = FocusableIn(m_triggers[i]);
        const auto found = std::find(controls.begin(), controls.end(), focused);
        if (found != controls.end()) {
            focusedTrigger = i;
            focusedControl = static_cast<size_t>(found - controls.begin());
        }
    }
    const Program shown = m_history.Current();
    const Program next = back ? m_history.Undo() : m_history.Redo();
    // The step is told as it was made: Undo takes back the one that led
    // from the program now shown's predecessor to it.
    const ProgramChange step = back ? DescribeChange(next, shown) : DescribeChange(shown, next);
    TellChange(this, (back ? "Undo: " : "Redo: ") + wxString::FromUTF8(step.words));
    const wxString bytesBefore = m_memoryUseLabel->GetLabel();
    SetProgram(next);
    ShowModified(!m_history.IsAtSavedPoint());
    TellMemoryUsageSince(bytesBefore);

    const ProgramChange moved = DescribeChange(shown, next);
    // The first trigger back in an empty column: the focus was on what the
    // empty column shows, which goes.
    if (shown.empty() && !m_triggers.empty()) {
        TellChangesBeforeFocusing(m_triggers.front()->m_timeText);
        m_triggers.front()->m_timeText->SetFocus();
        return;
    }
    // The panels show the program in order, so a trigger whose place
    // changed is in another panel: the focus follows it there.
    if (focusedTrigger == ProgramChange::kNone || m_triggers.empty())
        return;
    size_t target = ProgramChange::kNone;
    if (focusedTrigger == moved.before) {
        target = moved.after;
    } else {
        for (size_t i = 0; i < next.size() && target == ProgramChange::kNone; ++i) {
            if (next[i] == shown[focusedTrigger])
                target = i;
        }
    }
    if (target == ProgramChange::kNone)
        target = std::min(focusedTrigger, m_triggers.size() - 1);
    const std::vector<wxWindow*> controls = FocusableIn(m_triggers[target]);
    wxWindow* goal =
        focusedControl < controls.size() ? controls[focusedControl] : m_triggers[target]->m_timeText;
    TellChangesBeforeFocusing(goal);
    goal->SetFocus();
}

void MainFrame::ShowOpenedProgram(const Program& program)
{
    // Panels of their own for the file's triggers, none left from before.
    ClearTriggers();
    SetProgram(program);
    StartHistory();
    // The focus starts in the first start time, not on its delete button,
    // where the first Space would take the trigger away.
    if (!m_triggers.empty())
        m_triggers.front()->m_timeText->SetFocus();
}

void MainFrame::ShowNoProgram()
{
    ClearTriggers();
    ShowMemoryUsage(0);
    StartHistory();
}

void MainFrame::ShowRecoveredProgram(const Program& program)
{
    ClearTriggers();
    SetProgram(program);
    // Nothing on the screen is saved: the file, if any, holds an older one.
    m_history.Reset(GetProgram(), false);
    ShowTitle(true);
    RefreshCommandStates();
    if (!m_triggers.empty())
        m_triggers.front()->m_timeText->SetFocus();
}

void MainFrame::StartHistory()
{
    m_history.Reset(GetProgram(), true);
    // The gauge stays as SetProgram showed the program as a whole.
    ShowTitle(false);
    RefreshCommandStates();
}

void MainFrame::OnTextChanged(wxCommandEvent& event)
{
    event.Skip();
    RefreshCommandStates();
}

bool MainFrame::CanUndo() const
{
    return m_history.CanUndo() || HasPendingEdit();
}

bool MainFrame::CanRedo() const
{
    return m_history.CanRedo();
}
