// File > Open, Save and Save As, the save question on close, and reading and
// writing the main window's program.
#include "app/main_frame.h"

#include <wx/filedlg.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/scrolwin.h>
#include <wx/wfstream.h>

#include "editor/trigger_rtc.h"
#include "file/path_prompt.h"
#include "file/program_file_reader.h"
#include "file/program_file_writer.h"

namespace {

enum SaveResult { kWriteFailed = 0, kGoAhead = 1, kCancelled = 2 };

// The whole file goes to a temporary file beside the target, which replaces
// the target only once it is complete and on disk: a failed save never
// leaves a cut file behind.
bool WriteWholeFile(const wxString& path, const std::string& bytes)
{
    // The failure is told to the user once, by the caller, not also by the
    // toolkit's log window.
    wxLogNull quiet;
    wxTempFileOutputStream stream(path);
    if (!stream.IsOk())
        return false;
    stream.Write(bytes.data(), bytes.size());
    if (stream.LastWrite() != bytes.size() || !stream.IsOk()) {
        stream.Discard();
        return false;
    }
    stream.Sync();
    return stream.Commit();
}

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
    return WriteWholeFile(path, FormatProgramFile(GetProgram()));
}

bool MainFrame::ReadProgramFile(const wxString& path)
{
    Program program;
    if (!ReadProgramFileAt(path.utf8_string(), program))
        return false;
    SetProgram(program);
    return true;
}

int MainFrame::SaveProgram(bool prompt, bool askName)
{
    if (prompt) {
        const int answer = AskToSave(this);
        if (answer == wxID_NO)
            return kGoAhead;
        if (answer != wxID_YES)
            return kCancelled;
    }
    if (askName || m_fileName.empty()) {
        const wxString path = AskProgramPath(this, "Please select save file name",
                                             wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        if (path.empty())
            return kCancelled;
        // Kept even when the write fails, so the next Save tries it again.
        m_fileName = path;
    }
    if (WriteProgramFile(m_fileName)) {
        AddRecentFile(m_fileName);
        return kGoAhead;
    }
    wxMessageDialog error(this, "Unable to save file. Please verify the path is valid and writable.",
                          "Tavlin - Save error", wxOK | wxICON_ERROR);
    error.ShowModal();
    return kWriteFailed;
}

void MainFrame::OnSave(wxCommandEvent&)
{
    if (SaveProgram(false, false) == kGoAhead)
        SetModified(false);
}

void MainFrame::OnSaveAs(wxCommandEvent&)
{
    if (SaveProgram(false, true) == kGoAhead)
        SetModified(false);
}

void MainFrame::OnOpen(wxCommandEvent&)
{
    OpenProgram(wxString());
}

void MainFrame::OpenProgram(const wxString& chosenPath)
{
    // Unsaved work is only given up for a file the user has actually chosen.
    bool discardChanges = false;
    if (m_modified && !m_triggers.empty()) {
        switch (AskToSave(this)) {
        case wxID_YES:
            if (SaveProgram(false, true) != kGoAhead)
                return;
            SetModified(false);
            break;
        case wxID_NO:
            discardChanges = true;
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
    if (discardChanges)
        SetModified(false);

    ClearTriggers();
    m_fileName = path;
    if (ReadProgramFile(m_fileName)) {
        StartHistory();
        AddRecentFile(path);
        return;
    }
    m_fileName.clear();
    ClearTriggers();
    StartHistory();
    wxMessageDialog error(this, "Unable to open file. Please verify the path and file type are valid.",
                          "Tavlin - Open error", wxICON_HAND);
    error.ShowModal();
    DropRecentFile(path);
}
