// Edit > Undo and Redo: the program steps back and forth through the
// history that SetModified records.
#include "app/main_frame.h"

#include <wx/menu.h>

void MainFrame::OnUndo(wxCommandEvent&)
{
    // An edit still in a text is the last step, and the one to undo.
    CommitPendingEdit();
    if (!m_history.CanUndo())
        return;
    SetProgram(m_history.Undo());
    ShowModified(!m_history.IsAtSavedPoint());
}

void MainFrame::OnRedo(wxCommandEvent&)
{
    CommitPendingEdit();
    if (!m_history.CanRedo())
        return;
    SetProgram(m_history.Redo());
    ShowModified(!m_history.IsAtSavedPoint());
}

void MainFrame::StartHistory()
{
    m_history.Reset(GetProgram(), !m_modified);
    RefreshUndoItems();
}

void MainFrame::RefreshUndoItems()
{
    m_editMenu->Enable(m_undoItemId, m_history.CanUndo());
    m_editMenu->Enable(m_redoItemId, m_history.CanRedo());
}
