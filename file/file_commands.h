// File > Open, Open Recent, Save and Save As, and the save question before a
// program is given up, over the window that shows the program.
#pragma once

#include <optional>

#include <wx/string.h>

#include "file/file_stamp.h"
#include "file/recent_files.h"

class ProgramWindow;
class wxMenuItem;

class FileCommands {
public:
    // `recentItem` is File > Open Recent, whose submenu lists the recent
    // files under the ids of RecentFiles.
    FileCommands(ProgramWindow& window, wxMenuItem* recentItem);
    ~FileCommands();

    // The file the program was last opened from or saved to; empty at
    // start and after a file that could not be opened.
    const wxString& GetFileName() const { return m_fileName; }
    // A name set here has not been read: Save writes it without looking.
    void SetFileName(const wxString& path)
    {
        m_fileName = path;
        m_stamp.reset();
    }

    // An empty program with no file, as at start, after the save question.
    void New();
    void Open();
    // The recent file listed under this menu id.
    void OpenRecent(int id);
    void Save();
    void SaveAs();

    // kGoAhead: saved, or the user chose not to save; what was asked for may
    // go on. kCancelled: the user cancelled the question or the file dialog.
    // kFailed: the write failed and the user has been told.
    enum class SaveResult { kGoAhead, kCancelled, kFailed };
    // `prompt` asks "save this program?" first; `askName` asks for a path
    // even when the program has one.
    SaveResult SaveProgram(bool prompt, bool askName);
    // Replaces the program with the file's, as File > Open does once a file
    // is chosen; an unreadable file is reported and leaves an empty program.
    bool OpenFile(const wxString& path);
    // When another program has changed the file since it was opened or
    // saved, and the program shown is not modified, offers to open it again;
    // each change is offered once.
    void OfferReloadIfChanged();

private:
    enum class ChangedAnswer { kReplace, kSaveAs, kCancel };
    // Before Save writes over the file: when another program has changed it,
    // asks whether to replace it, save elsewhere or not save.
    ChangedAnswer AskIfChangedOnDisk();

    // Open, with the save question first; an empty path asks for one.
    void OpenProgram(const wxString& chosenPath);

    ProgramWindow& m_window;
    wxString m_fileName;
    // The file as it was opened or last saved; none without a file.
    std::optional<FileStamp> m_stamp;
    // A change the user chose to keep the program over.
    std::optional<FileStamp> m_keptOver;
    bool m_askingToReload = false;
    RecentFiles m_recentFiles;
};
