// The editor's one main window: the trigger column, the memory gauge, the
// Program and Exit buttons and the menus. Its member functions live with
// their concern: the trigger column in app/, the device image and Program
// command in programmer/, the file commands in file/.
#pragma once

#include <cstdint>
#include <vector>

#include <wx/frame.h>

#include "editor/program.h"

class TriggerRTC;
class wxBoxSizer;
class wxButton;
class wxGauge;
class wxMenu;
class wxMenuBar;
class wxScrolledWindow;
class wxStaticText;

class MainFrame : public wxFrame {
public:
    static const char kTitle[];

    MainFrame(const wxString& title, const wxPoint& position, const wxSize& size);
    ~MainFrame() override;

    // Every change of the program comes through here: title and gauge follow.
    void SetModified(bool modified);
    bool IsModified() const { return m_modified; }

    void LoadGeometry();
    void SaveGeometry();

    // The trigger column.
    void SortTriggers();
    void RemoveTrigger(TriggerRTC* trigger);
    void ClearTriggers();
    TriggerRTC* AppendTrigger(uint32_t timeOfDay, uint8_t days);
    // Keeps the window wide enough to show the widest trigger panel whole.
    void KeepTriggersWhole();

    // The program as plain values, in the order of the trigger column.
    Program GetProgram() const;
    void BuildDeviceImage(std::vector<uint8_t>& buffer) const;

    // Program files.
    bool WriteProgramFile(const wxString& path);
    bool ReadProgramFile(const wxString& path);
    int SaveProgram(bool prompt, bool askName);

    virtual void OnExit(wxCommandEvent& event);
    virtual void OnProgram(wxCommandEvent& event);
    virtual void OnOpen(wxCommandEvent& event);
    virtual void OnSave(wxCommandEvent& event);
    virtual void OnSaveAs(wxCommandEvent& event);
    virtual void OnInsertClockTrigger(wxCommandEvent& event);
    virtual void OnAbout(wxCommandEvent& event);
    virtual void OnClose(wxCloseEvent& event);

protected:
    wxScrolledWindow* m_triggerColumn = nullptr;
    wxBoxSizer* m_triggerSizer = nullptr;
    wxStaticText* m_spacer = nullptr;
    wxStaticText* m_memoryLabel = nullptr;
    wxGauge* m_memoryGauge = nullptr;
    wxButton* m_programButton = nullptr;
    wxButton* m_exitButton = nullptr;
    wxMenuBar* m_menuBar = nullptr;
    wxMenu* m_fileMenu = nullptr;
    wxMenu* m_helpMenu = nullptr;
    wxMenu* m_insertMenu = nullptr;
    wxString m_fileName;
    bool m_modified = false;
    std::vector<TriggerRTC*> m_triggers;

private:
    void BuildControls();
    void BuildMenus();
    void ConnectHandlers();
    void DisconnectHandlers();
    void RefreshMemoryGauge();
    // Shows an image length in the memory gauge; one beyond its range fills it.
    void ShowMemoryUsage(size_t imageLength);

    int m_openItemId = wxID_NONE;
    int m_saveItemId = wxID_NONE;
    int m_saveAsItemId = wxID_NONE;
    int m_exitItemId = wxID_NONE;
    int m_clockTriggerItemId = wxID_NONE;
    int m_aboutItemId = wxID_NONE;
};
