// Edit > Undo and Redo: the program steps back and forth through the
// history that SetModified records; the "*" is whether the shown program is
// the saved one. An opened program starts the history afresh.
#include "app/main_frame.h"

#include "editor/trigger_rtc.h"

void MainFrame::OnUndo(wxCommandEvent&)
{
    if (!m_history.CanUndo())
        return;
    SetProgram(m_history.Undo());
    ShowModified(!m_history.IsAtSavedPoint());
}

void MainFrame::OnRedo(wxCommandEvent&)
{
    if (!m_history.CanRedo())
        return;
    SetProgram(m_history.Redo());
    ShowModified(!m_history.IsAtSavedPoint());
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
