// Edit > Undo and Redo: the program steps back and forth through the
// history that SetModified records; the "*" is whether the shown program is
// the saved one. An opened program starts the history afresh.
#include "app/main_frame.h"

#include <wx/menu.h>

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
}

void MainFrame::ShowNoProgram()
{
    ClearTriggers();
    ShowMemoryUsage(0);
    StartHistory();
}

void MainFrame::StartHistory()
{
    m_history.Reset(GetProgram(), true);
    // The gauge stays as SetProgram showed the program as a whole.
    ShowTitle(false);
    RefreshUndoItems();
    RefreshDuplicateItem();
}

void MainFrame::OnTextChanged(wxCommandEvent& event)
{
    event.Skip();
    RefreshUndoItems();
}

void MainFrame::RefreshUndoItems()
{
    // A typed edit not read yet is a change Undo takes back (see OnUndo).
    // The item must be enabled for it: the toolkit runs no shortcut of a
    // greyed item.
    m_editMenu->Enable(MenuItemId(&MainFrame::OnUndo), m_history.CanUndo() || HasPendingEdit());
    m_editMenu->Enable(MenuItemId(&MainFrame::OnRedo), m_history.CanRedo());
}

void MainFrame::RefreshDuplicateItem()
{
    m_editMenu->Enable(MenuItemId(&MainFrame::OnDuplicateTrigger), !m_triggers.empty());
}
