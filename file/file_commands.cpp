// File > Open, Open Recent, Save and Save As.
#include "file/file_commands.h"

#include <optional>
#include <string>

#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "file/path_prompt.h"
#include "file/program_file_reader.h"
#include "file/program_file_writer.h"
#include "file/program_size_limit.h"
#include "file/safe_file_write.h"
#include "window/program_window.h"

namespace {

// Yes, No or Cancel (closing the box counts as Cancel).
int AskToSave(wxWindow* parent)
{
    wxMessageDialog question(parent, "Would you like to save this program?",
                             "Tavlin - Save program?", wxYES_NO | wxCANCEL);
    return question.ShowModal();
}

}  // namespace

FileCommands::FileCommands(ProgramWindow& window, wxMenuItem* recentItem)
    : m_window(window), m_recentFiles(recentItem)
{
}

FileCommands::SaveResult FileCommands::SaveProgram(bool prompt, bool askName)
{
    wxWindow* parent = m_window.GetDialogParent();
    if (prompt) {
        const int answer = AskToSave(parent);
        if (answer == wxID_NO)
            return SaveResult::kGoAhead;
        if (answer != wxID_YES)
            return SaveResult::kCancelled;
    }
    if (askName || m_fileName.empty()) {
        const wxString path = AskProgramPath(parent, "Please select save file name", wxFD_SAVE);
        if (path.empty())
            return SaveResult::kCancelled;
        // Kept even when the write fails, so the next Save tries it again.
        m_fileName = path;
    }
    std::string keptAt;
    if (WriteFileSafely(m_fileName.utf8_string(), FormatProgramFile(m_window.GetProgram()), keptAt)) {
        m_recentFiles.Add(m_fileName);
        return SaveResult::kGoAhead;
    }
    // Where the old file is gone and the program could not take its name,
    // the file that holds the program is all the user has.
    const wxString message =
        keptAt.empty() ? wxString("Unable to save file. Please verify the path is valid and writable.")
                       : "Unable to save the program under its name; the old file is gone. The program "
                         "is saved in " + wxString::FromUTF8(keptAt) + " - rename that file to " +
                             m_fileName + " to keep it.";
    wxMessageDialog error(parent, message, "Tavlin - Save error", wxOK | wxICON_ERROR);
    error.ShowModal();
    return SaveResult::kFailed;
}

void FileCommands::Save()
{
    if (SaveProgram(false, false) == SaveResult::kGoAhead)
        m_window.SetModified(false);
}

void FileCommands::SaveAs()
{
    if (SaveProgram(false, true) == SaveResult::kGoAhead)
        m_window.SetModified(false);
}

void FileCommands::New()
{
    if (m_window.IsModified()) {
        switch (AskToSave(m_window.GetDialogParent())) {
        case wxID_YES:
            if (SaveProgram(false, false) != SaveResult::kGoAhead)
                return;
            break;
        case wxID_NO:
            break;
        default:
            return;
        }
    }
    m_fileName.clear();
    m_window.ShowNoProgram();
}

void FileCommands::Open()
{
    OpenProgram(wxString());
}

void FileCommands::OpenRecent(int id)
{
    const wxString path = m_recentFiles.PathOf(id);
    if (!path.empty())
        OpenProgram(path);
}

void FileCommands::OpenProgram(const wxString& chosenPath)
{
    // Unsaved work is only given up for a file the user has actually chosen;
    // the opened file, or the empty program after a failed open, is then the
    // saved program (see OpenFile).
    if (m_window.IsModified() && !m_window.GetProgram().empty()) {
        switch (AskToSave(m_window.GetDialogParent())) {
        case wxID_YES:
            if (SaveProgram(false, true) != SaveResult::kGoAhead)
                return;
            m_window.SetModified(false);
            break;
        case wxID_NO:
            break;
        default:
            return;
        }
    }

    const wxString path =
        chosenPath.empty()
            ? AskProgramPath(m_window.GetDialogParent(), "Please select file to open", wxFD_OPEN)
            : chosenPath;
    if (path.empty())
        return;
    OpenFile(path);
}

bool FileCommands::OpenFile(const wxString& path)
{
    m_fileName = path;
    Program program;
    const bool read = ReadProgramFileAt(m_fileName.utf8_string(), program);
    const std::string tooLarge = read ? SizeRefusal(program) : std::string();
    if (read && tooLarge.empty()) {
        // More than the timer holds takes a moment to show.
        std::optional<wxBusyCursor> busy;
        if (TimerBytesOf(program) > kTimerMemory)
            busy.emplace();
        m_window.ShowOpenedProgram(program);
        m_recentFiles.Add(path);
        return true;
    }
    m_fileName.clear();
    m_window.ShowNoProgram();
    wxMessageDialog error(m_window.GetDialogParent(),
                          read ? wxString(tooLarge)
                               : "Unable to open file. Please verify the path and file type are valid.",
                          "Tavlin - Open error", wxICON_HAND);
    if (read)
        error.SetExtendedMessage(SizeRefusalDetail(program));
    error.ShowModal();
    m_recentFiles.Drop(path);
    return false;
}
