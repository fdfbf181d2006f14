// The editor's one main window: the trigger column, the memory gauge, the
// Program and Exit buttons and the menus. Its member functions live with
// their concern: the trigger column in app/, the device image and Program
// command in programmer/, the file commands in file/, the Week Overview
// command in week/.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <wx/frame.h>

#include "editor/trigger_column_host.h"
#include "program/program.h"
#include "program/program_history.h"

class TriggerRTC;
class wxBoxSizer;
class wxChildFocusEvent;
class wxButton;
class wxFileHistory;
class wxGauge;
class wxMenu;
class wxMenuBar;
class wxScrolledWindow;
class wxStaticText;

class MainFrame : public wxFrame, public TriggerColumnHost {
public:
    static const char kTitle[];

    MainFrame(const wxString& title, const wxPoint& position, const wxSize& size);
    ~MainFrame() override;

    // Every change of the program comes through here: title and gauge
    // follow, and a changed program is one step of the undo history;
    // clearing the flag makes the program as it is the saved one.
    void SetModified(bool modified) override;
    bool IsModified() const { return m_modified; }
    // Reads a focused trigger time or duration text whose typed value is not read yet, as
    // its focus loss would; a keyboard shortcut or the close box never takes the focus away.
    void CommitPendingEdit();
    // Whether the focused trigger time or duration text holds a typed value
    // that differs from the one it shows for the program.
    bool HasPendingEdit() const;

    void LoadGeometry();
    void SaveGeometry();

    // The trigger column.
    void SortTriggers() override;
    void RemoveTrigger(TriggerRTC* trigger) override;
    void ClearTriggers();
    TriggerRTC* AppendTrigger(uint32_t timeOfDay, uint8_t days);
    // Keeps the window wide enough to show the widest trigger panel whole.
    void KeepTriggersWhole() override;

    // The program as plain values, in the order of the trigger column.
    Program GetProgram() const;
    // Shows the program in the trigger panels, sorted, and its image length
    // in the memory gauge; the modified flag is the caller's.
    void SetProgram(const Program& program);
    void BuildDeviceImage(std::vector<uint8_t>& buffer) const;

    // Program files.
    bool WriteProgramFile(const wxString& path);
    bool ReadProgramFile(const wxString& path);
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

    virtual void OnExit(wxCommandEvent& event);
    virtual void OnProgram(wxCommandEvent& event);
    virtual void OnOpen(wxCommandEvent& event);
    virtual void OnOpenRecent(wxCommandEvent& event);
    virtual void OnSave(wxCommandEvent& event);
    virtual void OnSaveAs(wxCommandEvent& event);
    virtual void OnUndo(wxCommandEvent& event);
    virtual void OnRedo(wxCommandEvent& event);
    virtual void OnInsertClockTrigger(wxCommandEvent& event);
    virtual void OnDuplicateTrigger(wxCommandEvent& event);
    virtual void OnWeekOverview(wxCommandEvent& event);
    virtual void OnAbout(wxCommandEvent& event);
    virtual void OnClose(wxCloseEvent& event);

protected:
    wxScrolledWindow* m_triggerColumn = nullptr;
    wxBoxSizer* m_triggerSizer = nullptr;
    wxStaticText* m_spacer = nullptr;
    wxStaticText* m_memoryLabel = nullptr;
    wxGauge* m_memoryGauge = nullptr;
    // Under the gauge, shown only while the image does not fit the device.
    wxStaticText* m_memoryOverLabel = nullptr;
    wxButton* m_programButton = nullptr;
    wxButton* m_exitButton = nullptr;
    wxMenuBar* m_menuBar = nullptr;
    wxMenu* m_fileMenu = nullptr;
    wxMenu* m_recentMenu = nullptr;
    wxMenu* m_editMenu = nullptr;
    wxMenu* m_helpMenu = nullptr;
    wxMenu* m_insertMenu = nullptr;
    wxMenu* m_viewMenu = nullptr;
    wxString m_fileName;
    bool m_modified = false;
    std::vector<TriggerRTC*> m_triggers;
    ProgramHistory m_history;
    // The last programs opened or saved, shown in File > Open Recent.
    std::unique_ptr<wxFileHistory> m_recentFiles;

private:
    void BuildControls();
    void BuildMenus();
    void ConnectHandlers();
    void DisconnectHandlers();
    void RefreshMemoryGauge();
    // Flag, title, gauge and the Undo and Redo items, for a program that is
    // already in the history.
    void ShowModified(bool modified);
    // The flag and the title alone.
    void ShowTitle(bool modified);
    // The program as it is now is the only one in the undo history.
    void StartHistory();
    void RefreshUndoItems();
    // Any text of the trigger column typed into: Undo follows its pending edit.
    void OnTextChanged(wxCommandEvent& event);
    // Open, with the save question first; an empty path asks for one.
    void OpenProgram(const wxString& chosenPath);
    void LoadRecentFiles();
    void AddRecentFile(const wxString& path);
    void DropRecentFile(const wxString& path);
    void SaveRecentFiles();
    // Shows an image length in the memory gauge; one beyond its range fills it.
    void ShowMemoryUsage(size_t imageLength);
    // Edit > Duplicate Trigger copies the trigger that holds the focus, or
    // the one that held it last.
    void OnChildFocus(wxChildFocusEvent& event);
    TriggerRTC* TriggerToDuplicate() const;
    void RefreshDuplicateItem();
    TriggerRTC* m_lastFocusedTrigger = nullptr;

    int m_openItemId = wxID_NONE;
    int m_saveItemId = wxID_NONE;
    int m_saveAsItemId = wxID_NONE;
    int m_exitItemId = wxID_NONE;
    int m_recentItemId = wxID_NONE;
    int m_undoItemId = wxID_NONE;
    int m_redoItemId = wxID_NONE;
    int m_duplicateItemId = wxID_NONE;
    int m_clockTriggerItemId = wxID_NONE;
    int m_weekOverviewItemId = wxID_NONE;
    int m_aboutItemId = wxID_NONE;
};
