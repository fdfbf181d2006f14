// File > Open, Save and Save As, the save question on close, and reading and
// writing the main window's program.
#include "app/main_frame.h"

#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/scrolwin.h>

#include "editor/trigger_rtc.h"
#include "file/path_prompt.h"
#include "file/program_file_reader.h"
#include "file/program_file_writer.h"
#include "file/safe_file_write.h"

namespace {

// Yes, No or Cancel (closing the box counts as Cancel).
int AskToSave(wxWindow* parent)
{
    wxMessageDialog question(parent, "Would you like to save this program?",
                             "Tavlin - Save program?", wxYES_NO | wxCANCEL);
    return question.ShowModal();
}

}  // namespace

bool MainFrame::WriteProgramFile(const wxString& path)
{
    return WriteFileSafely(path.utf8_string(), FormatProgramFile(GetProgram()));
}

bool MainFrame::ReadProgramFile(const wxString& path)
{
    Program program;
    if (!ReadProgramFileAt(path.utf8_string(), program))
        return false;
    SetProgram(program);
    return true;
}

MainFrame::SaveResult MainFrame::SaveProgram(bool prompt, bool askName)
{
    if (prompt) {
        const int answer = AskToSave(this);
        if (answer == wxID_NO)
            return SaveResult::kGoAhead;
        if (answer != wxID_YES)
            return SaveResult::kCancelled;
    }
    if (askName || m_fileName.empty()) {
        const wxString path = AskProgramPath(this, "Please select save file name",
                                             wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        if (path.empty())
            return SaveResult::kCancelled;
        // Kept even when the write fails, so the next Save tries it again.
        m_fileName = path;
    }
    if (WriteProgramFile(m_fileName)) {
        AddRecentFile(m_fileName);
        return SaveResult::kGoAhead;
    }
    wxMessageDialog error(this, "Unable to save file. Please verify the path is valid and writable.",
                          "Tavlin - Save error", wxOK | wxICON_ERROR);
    error.ShowModal();
    return SaveResult::kFailed;
}

void MainFrame::OnSave(wxCommandEvent&)
{
    CommitPendingEdit();
    if (SaveProgram(false, false) == SaveResult::kGoAhead)
        SetModified(false);
}

void MainFrame::OnSaveAs(wxCommandEvent&)
{
    CommitPendingEdit();
    if (SaveProgram(false, true) == SaveResult::kGoAhead)
        SetModified(false);
}

void MainFrame::OnOpen(wxCommandEvent&)
{
    CommitPendingEdit();
    OpenProgram(wxString());
}

void MainFrame::OpenProgram(const wxString& chosenPath)
{
    // Unsaved work is only given up for a file the user has actually chosen;
    // the opened file, or the empty program after a failed open, is then the
    // saved program (see OpenFile).
    if (m_modified && !m_triggers.empty()) {
        switch (AskToSave(this)) {
        case wxID_YES:
            if (SaveProgram(false, true) != SaveResult::kGoAhead)
                return;
            SetModified(false);
            break;
        case wxID_NO:
            break;
        default:
            return;
        }
    }

    const wxString path = chosenPath.empty()
                              ? AskProgramPath(this, "Please select file to open", wxFD_OPEN)
                              : chosenPath;
    if (path.empty())
        return;
    OpenFile(path);
}

bool MainFrame::OpenFile(const wxString& path)
{
    ClearTriggers();
    m_fileName = path;
    if (ReadProgramFile(m_fileName)) {
        StartHistory();
        AddRecentFile(path);
        return true;
    }
    m_fileName.clear();
    ClearTriggers();
    StartHistory();
    wxMessageDialog error(this, "Unable to open file. Please verify the path and file type are valid.",
                          "Tavlin - Open error", wxICON_HAND);
    error.ShowModal();
    DropRecentFile(path);
    return false;
}
