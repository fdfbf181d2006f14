// File > Open, Open Recent, Save and Save As.
#include "file/file_commands.h"

#include <optional>
#include <string>

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "file/file_stamp.h"
#include "file/path_bytes.h"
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

// The path as the file system takes it.
std::string DiskPath(const wxString& path)
{
    return PathBytes(path);
}

wxString ShownName(const wxString& path)
{
    return ShownPath(wxFileName(path).GetFullName());
}

}  // namespace

// The window is held by reference and must outlive this object. While m_fileName is empty, Save
// asks for a path.
FileCommands::FileCommands(ProgramWindow& window, wxMenuItem* recentItem)
    : m_window(window), m_recentFiles(recentItem)
{
}

FileCommands::~FileCommands() = default;

FileCommands::ChangedAnswer FileCommands::AskIfChangedOnDisk()
{
    // A file that is gone has nothing to lose; one that cannot be looked at
    // is left to the write, which reports what fails.
    if (!m_stamp)
        return ChangedAnswer::kReplace;
    const std::optional<FileStamp> now = StampFile(DiskPath(m_fileName));
    if (!now || *now == *m_stamp)
        return ChangedAnswer::kReplace;
    wxMessageDialog question(m_window.GetDialogParent(),
                             ShownName(m_fileName) +
                                 " was changed by another program since it was opened. Replace it with "
                                 "this program?",
                             "Tavlin - File changed", wxYES_NO | wxCANCEL | wxCANCEL_DEFAULT | wxICON_WARNING);
    question.SetYesNoCancelLabels("Replace", wxString::FromUTF8("Save As\u2026"), "Cancel");
    switch (question.ShowModal()) {
    case wxID_YES:
        return ChangedAnswer::kReplace;
    case wxID_NO:
        return ChangedAnswer::kSaveAs;
    default:
        return ChangedAnswer::kCancel;
    }
}

void FileCommands::OfferReloadIfChanged()
{
    // The question's own closing gives the window the focus back.
    if (m_askingToReload || m_fileName.empty() || !m_stamp || m_window.IsModified())
        return;
    const std::optional<FileStamp> now = StampFile(DiskPath(m_fileName));
    if (!now || *now == *m_stamp || (m_keptOver && *now == *m_keptOver))
        return;
    m_askingToReload = true;
    wxMessageDialog question(m_window.GetDialogParent(),
                             ShownName(m_fileName) + " was changed by another program. Open it again?",
                             "Tavlin - File changed", wxYES_NO | wxICON_QUESTION);
    question.SetYesNoLabels("Reload", "Keep This Program");
    const int answer = question.ShowModal();
    m_askingToReload = false;
    if (answer == wxID_YES) {
        OpenFile(m_fileName);
        return;
    }
    // Asked once for each change; Save still asks before it replaces it.
    m_keptOver = now;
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
    if (!askName && !m_fileName.empty()) {
        switch (AskIfChangedOnDisk()) {
        case ChangedAnswer::kReplace:
            break;
        case ChangedAnswer::kSaveAs:
            askName = true;
            break;
        case ChangedAnswer::kCancel:
            return SaveResult::kCancelled;
        }
    }
    wxString path = m_fileName;
    if (askName || path.empty()) {
        path = AskProgramPath(parent, "Please select save file name", wxFD_SAVE, m_fileName);
        if (path.empty())
            return SaveResult::kCancelled;
    }
    std::string keptAt;
    const std::string bytes = FormatProgramFile(m_window.GetProgram());
    const bool written = WriteFileSafely(DiskPath(path), bytes, keptAt);
    // A program with a file keeps it after a failed Save As, so that Save
    // does not go on writing where the user tried once; one without takes
    // the name, so that Save tries it again.
    if (written || m_fileName.empty()) {
        if (path != m_fileName)
            m_stamp.reset();
        m_fileName = path;
    }
    if (written) {
        m_stamp = StampWrittenFile(DiskPath(m_fileName), bytes);
        m_keptOver.reset();
        m_recentFiles.Add(m_fileName);
        return SaveResult::kGoAhead;
    }
    // Where the old file is gone and the program could not take its name,
    // the file that holds the program is all the user has.
    const wxString message =
        keptAt.empty() ? wxString("Unable to save file. Please verify the path is valid and writable.")
                       : "Unable to save the program under its name; the old file is gone. The program "
                         "is saved in " + ShownPath(PathFromBytes(keptAt)) + " - rename that file to " +
                             ShownPath(path) + " to keep it.";
    wxMessageDialog error(parent, message, "Tavlin - Save error", wxOK | wxICON_ERROR);
    error.ShowModal();
    return SaveResult::kFailed;
}

void FileCommands::Save()
{
    // No question is asked here, so kGoAhead means the file was written and the mark can be
    // cleared.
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
    // OpenProgram takes an empty path as a request for the file dialog, so an id without a path
    // has to stop here.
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
            if (SaveProgram(false, false) != SaveResult::kGoAhead)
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
            ? AskProgramPath(m_window.GetDialogParent(), "Please select file to open", wxFD_OPEN, m_fileName)
            : chosenPath;
    if (path.empty())
        return;
    OpenFile(path);
}

bool FileCommands::OpenFile(const wxString& path)
{
    m_fileName = path;
    // Taken before the file is read: a change made while it is read then
    // counts as a change since it was opened.
    m_stamp = StampFile(DiskPath(m_fileName));
    m_keptOver.reset();
    Program program;
    ProgramFileEnding ending = ProgramFileEnding::kEndLine;
    bool beyondLimit = false;
    const bool read = ReadProgramFileAt(DiskPath(m_fileName), program, &ending, kMostFileBytesRead, beyondLimit);
    const std::string tooLarge =
        beyondLimit ? FileSizeRefusal() : read ? SizeRefusal(program) : std::string();
    if (read && tooLarge.empty()) {
        // More than the timer holds takes a moment to show.
        std::optional<wxBusyCursor> busy;
        if (TimerBytesOf(program) > kTimerMemory)
            busy.emplace();
        m_window.ShowOpenedProgram(program);
        m_recentFiles.Add(path);
        // A file still being written, or cut by a full disk, ends after a
        // whole line: what it holds may be only the start of the program.
        if (ending == ProgramFileEnding::kNoEndLine) {
            wxMessageDialog notice(m_window.GetDialogParent(),
                                   "This file has no end line, so it may be cut short: check its triggers.",
                                   "Tavlin - Open", wxOK | wxICON_WARNING);
            notice.ShowModal();
        }
        return true;
    }
    m_fileName.clear();
    m_stamp.reset();
    m_window.ShowNoProgram();
    wxMessageDialog error(m_window.GetDialogParent(),
                          !tooLarge.empty() ? wxString(tooLarge)
                                            : "Unable to open file. Please verify the path and file type are valid.",
                          "Tavlin - Open error", wxICON_HAND);
    if (beyondLimit)
        error.SetExtendedMessage(FileSizeRefusalDetail());
    else if (read)
        error.SetExtendedMessage(SizeRefusalDetail(program));
    error.ShowModal();
    m_recentFiles.Drop(path);
    return false;
}
