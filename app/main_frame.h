// The editor's one main window: the trigger column, the memory gauge, the
// Program and Exit buttons and the menus. Its menu items and buttons are
// routed through one table (main_frame.cpp); the commands of the File,
// Program and View menus belong to file/, programmer/ and week/ and reach
// the window through ProgramWindow.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <wx/frame.h>

#include "editor/trigger_column.h"
#include "program/program.h"
#include "program/program_history.h"
#include "window/program_window.h"

class FileCommands;
class UnsavedCopyKeeper;
class RestoredGeometry;
class TriggerRTC;
class wxButton;
class wxGauge;
class wxMenu;
class wxMenuBar;
class wxStaticText;

class MainFrame : public wxFrame, public TriggerColumnOwner, public ProgramWindow {
public:
    static const char kTitle[];

    // What a menu item or button runs, whether a time or length still being
    // typed is read into the program first, and when it can run (the item is
    // greyed otherwise; null: always).
    using CommandHandler = void (MainFrame::*)(wxCommandEvent&);
    using EnabledRule = bool (MainFrame::*)() const;
    struct CommandRoute {
        CommandHandler handler = nullptr;
        bool readsPendingEdit = false;
        EnabledRule enabledWhen = nullptr;
    };

    MainFrame(const wxString& title, const wxPoint& position, const wxSize& size);
    ~MainFrame() override;

    // Every change of the program comes through here: title and gauge
    // follow, and a changed program is one step of the undo history;
    // clearing the flag makes the program as it is the saved one.
    void SetModified(bool modified) override;
    bool IsModified() const override { return m_modified; }
    // Reads a focused trigger time or duration text whose typed value is not read yet, as
    // its focus loss would; a keyboard shortcut or the close box never takes the focus away.
    // Returns false when the text was refused.
    bool CommitPendingEdit() { return m_triggerColumn->CommitPendingEdit(); }
    // Whether the focused trigger time or duration text holds a typed value
    // that differs from the one it shows for the program.
    bool HasPendingEdit() const { return m_triggerColumn->HasPendingEdit(); }

    void LoadGeometry();
    void SaveGeometry();

    // The trigger column's own, by their design names.
    void SortTriggers() { m_triggerColumn->SortTriggers(); }
    void RemoveTrigger(TriggerRTC* trigger) { m_triggerColumn->RemoveTrigger(trigger); }
    void ClearTriggers() { m_triggerColumn->ClearTriggers(); }
    void FitAroundColumn() override;

    // The program as plain values, in the order of the trigger column.
    Program GetProgram() const override { return m_triggerColumn->GetProgram(); }
    void ShowOpenedProgram(const Program& program) override;
    void ShowNoProgram() override;
    void ShowRecoveredProgram(const Program& program) override;
    wxWindow* GetDialogParent() override { return this; }
    // Shows the program in the trigger panels, sorted, and its image length
    // in the memory gauge; the modified flag is the caller's.
    void SetProgram(const Program& program);
    void BuildDeviceImage(std::vector<uint8_t>& buffer) const;

    // Replaces the program with the file's, as File > Open does once a file
    // is chosen; an unreadable file is reported and leaves an empty program.
    bool OpenFile(const wxString& path);
    // Offers the unsaved programs of editors that ended without saving;
    // returns whether one is shown.
    bool OfferRecovery();
    // The session ends or the editor was told to stop: the unsaved program
    // is copied at once and the window goes without a question.
    void EndWithoutQuestion();
    // The same, where the toolkit can no longer be used (the display is
    // gone): only the copy is written.
    void WriteUnsavedCopyNow();

    virtual void OnExit(wxCommandEvent& event);
    virtual void OnProgram(wxCommandEvent& event);
    virtual void OnNew(wxCommandEvent& event);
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
    // The window has the focus back: a file another program changed meanwhile
    // may be opened again.
    void OnActivate(wxActivateEvent& event);

    // The commands' enabled rules.
    // A typed edit not read yet is a change Undo takes back (see OnUndo).
    bool CanUndo() const;
    bool CanRedo() const;
    bool HasTriggers() const { return !m_triggers.empty(); }

protected:
    // Made first, as the list of triggers below is the column's.
    TriggerColumn* m_triggerColumn = nullptr;
    wxStaticText* m_spacer = nullptr;
    wxStaticText* m_memoryLabel = nullptr;
    wxGauge* m_memoryGauge = nullptr;
    // Under the gauge: how many of the device's bytes the image takes.
    wxStaticText* m_memoryUseLabel = nullptr;
    // Under that, shown only while the image does not fit the device.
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
    bool m_modified = false;
    // The column's panels, in the order shown.
    const std::vector<TriggerRTC*>& m_triggers;
    ProgramHistory m_history;
    // The file name and the recent files, with the File menu's commands.
    std::unique_ptr<FileCommands> m_files;
    // The copy of the program while it has unsaved changes.
    std::unique_ptr<UnsavedCopyKeeper> m_unsavedCopy;

    // The id of the menu item routed to the handler.
    int MenuItemId(CommandHandler handler) const;

private:
    // Shows the program one step back or on in the history, tells what the
    // step was and keeps the focus with the trigger that had it.
    void StepHistory(bool back);
    // Tells screen readers the bytes the gauge shows, if they are not the
    // ones shown before (the text under the gauge).
    void TellMemoryUsageSince(const wxString& before);
protected:

private:
    void BuildControls();
    void BuildMenus();
    void ConnectHandlers();
    void DisconnectHandlers();
    // Every menu item and button comes here, and runs its route.
    void OnCommand(wxCommandEvent& event);
    void RefreshMemoryGauge();
    // Flag, title, gauge and the commands' states, for a program that is
    // already in the history.
    void ShowModified(bool modified);
    // The flag and the title alone.
    void ShowTitle(bool modified);
    // The program as it is now is the only one in the undo history.
    void StartHistory();
    // Greys or enables each menu item by its route's rule; called wherever
    // what a rule reads changes: the program shown or changed, the history
    // moved, a text typed into.
    void RefreshCommandStates();
    // Any text of the trigger column typed into: Undo follows its pending edit.
    void OnTextChanged(wxCommandEvent& event);
    // Shows an image length in the memory gauge; one beyond its range fills it.
    void ShowMemoryUsage(size_t imageLength);
    // What SaveGeometry stores of a maximized window.
    std::unique_ptr<RestoredGeometry> m_restoredGeometry;

    // The ids each route answers, from the first to the last, for its event.
    struct ConnectedRoute {
        int firstId;
        int lastId;
        wxEventType eventType;
        CommandRoute route;
    };
    std::vector<ConnectedRoute> m_routes;
};
