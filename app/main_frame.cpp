// Construction of the main window, its menus and routing, the modified flag
// with the title and the undo history, and the Exit and close commands.
#include "app/main_frame.h"

#include <wx/button.h>
#include <wx/filehistory.h>
#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "app/about_dlg.h"
#include "app/version.h"
#include "window/window_fit.h"

const char MainFrame::kTitle[] = "Tavlin - Programmer Timer v2";

MainFrame::MainFrame(const wxString& title, const wxPoint& position, const wxSize& size)
    : wxFrame(nullptr, wxID_ANY, title, position, size, wxDEFAULT_FRAME_STYLE, "frame")
{
    LoadGeometry();
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT));
    BuildControls();
    BuildMenus();
    LoadRecentFiles();
    StartHistory();
    // The stored or given size is kept where the controls fit in it.
    KeepAroundControls(this);
    ConnectHandlers();
}

MainFrame::~MainFrame()
{
    DisconnectHandlers();
}

void MainFrame::BuildControls()
{
    auto* mainSizer = new wxBoxSizer(wxVERTICAL);

    m_triggerColumn = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                           wxHSCROLL | wxVSCROLL, "panel");
    m_triggerColumn->SetScrollRate(5, 5);
    m_triggerSizer = new wxBoxSizer(wxVERTICAL);
    m_triggerColumn->SetSizer(m_triggerSizer);
    m_triggerColumn->Layout();
    m_triggerSizer->Fit(m_triggerColumn);
    mainSizer->Add(m_triggerColumn, 1, wxEXPAND | wxALL, 0);

    m_memoryLabel = new wxStaticText(this, wxID_ANY, "Memory Usage", wxDefaultPosition,
                                     wxDefaultSize, wxALIGN_CENTRE, "staticText");
    m_memoryLabel->Wrap(-1);
    mainSizer->Add(m_memoryLabel, 0, wxEXPAND | wxTOP, 5);

    m_memoryGauge = new wxGauge(this, wxID_ANY, 128, wxDefaultPosition, wxSize(-1, 20),
                                wxGA_HORIZONTAL | wxGA_SMOOTH, wxDefaultValidator, "gauge");
    m_memoryGauge->SetValue(0);
    mainSizer->Add(m_memoryGauge, 0, wxEXPAND | wxALL, 5);
    m_memoryOverLabel = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                         wxDefaultSize, wxALIGN_CENTRE);
    m_memoryOverLabel->Hide();
    mainSizer->Add(m_memoryOverLabel, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);

    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    m_programButton = new wxButton(this, wxID_ANY, "Program", wxDefaultPosition, wxDefaultSize, 0,
                                   wxDefaultValidator, "button");
    buttonRow->Add(m_programButton, 0, wxALL, 5);
    m_spacer = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                "staticText");
    m_spacer->Wrap(-1);
    buttonRow->Add(m_spacer, 1, wxALL, 5);
    m_exitButton = new wxButton(this, wxID_ANY, "Exit", wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, "button");
    buttonRow->Add(m_exitButton, 0, wxALL, 5);
    mainSizer->Add(buttonRow, 0, wxEXPAND, 5);

    SetSizer(mainSizer);
    Layout();
}

void MainFrame::BuildMenus()
{
    m_menuBar = new wxMenuBar(0);

    m_fileMenu = new wxMenu();
    m_openItemId =
        m_fileMenu->Append(wxID_ANY, "&Open\tCtrl+O", wxEmptyString, wxITEM_NORMAL)->GetId();
    m_recentMenu = new wxMenu();
    m_recentItemId =
        m_fileMenu->AppendSubMenu(m_recentMenu, "Open &Recent", wxEmptyString)->GetId();
    m_fileMenu->AppendSeparator();
    m_saveItemId =
        m_fileMenu->Append(wxID_ANY, "&Save\tCtrl+S", wxEmptyString, wxITEM_NORMAL)->GetId();
    m_saveAsItemId = m_fileMenu->Append(wxID_ANY, "Save &As\tCtrl+Shift+S", wxEmptyString,
                                        wxITEM_NORMAL)->GetId();
    m_fileMenu->AppendSeparator();
    m_exitItemId =
        m_fileMenu->Append(wxID_ANY, "E&xit\tCtrl+Q", wxEmptyString, wxITEM_NORMAL)->GetId();
    m_menuBar->Append(m_fileMenu, "&File");

    m_editMenu = new wxMenu();
    m_undoItemId =
        m_editMenu->Append(wxID_ANY, "&Undo\tCtrl+Z", wxEmptyString, wxITEM_NORMAL)->GetId();
    m_redoItemId = m_editMenu->Append(wxID_ANY, "&Redo\tCtrl+Shift+Z", wxEmptyString,
                                      wxITEM_NORMAL)->GetId();
    m_editMenu->AppendSeparator();
    m_duplicateItemId = m_editMenu->Append(wxID_ANY, "&Duplicate Trigger\tCtrl+D", wxEmptyString,
                                           wxITEM_NORMAL)->GetId();
    RefreshDuplicateItem();
    m_menuBar->Append(m_editMenu, "&Edit");

    m_insertMenu = new wxMenu();
    m_clockTriggerItemId = m_insertMenu->Append(wxID_ANY, "Clock Trigger\tCtrl+T", wxEmptyString,
                                                wxITEM_NORMAL)->GetId();
    m_menuBar->Append(m_insertMenu, "&Insert");

    m_viewMenu = new wxMenu();
    m_weekOverviewItemId =
        m_viewMenu->Append(wxID_ANY, "&Week Overview", wxEmptyString, wxITEM_NORMAL)->GetId();
    m_menuBar->Append(m_viewMenu, "&View");

    m_helpMenu = new wxMenu();
    m_aboutItemId = m_helpMenu->Append(wxID_ANY, "&About", wxEmptyString, wxITEM_NORMAL)->GetId();
    m_menuBar->Append(m_helpMenu, "Help");

    SetMenuBar(m_menuBar);
}

void MainFrame::ConnectHandlers()
{
    Connect(wxEVT_CLOSE_WINDOW, wxCloseEventHandler(MainFrame::OnClose));
    m_programButton->Connect(wxEVT_COMMAND_BUTTON_CLICKED,
                             wxCommandEventHandler(MainFrame::OnProgram), nullptr, this);
    m_exitButton->Connect(wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(MainFrame::OnExit),
                          nullptr, this);
    Connect(m_openItemId, wxEVT_COMMAND_MENU_SELECTED, wxCommandEventHandler(MainFrame::OnOpen));
    Connect(m_saveItemId, wxEVT_COMMAND_MENU_SELECTED, wxCommandEventHandler(MainFrame::OnSave));
    Connect(m_saveAsItemId, wxEVT_COMMAND_MENU_SELECTED, wxCommandEventHandler(MainFrame::OnSaveAs));
    Connect(wxID_FILE1, wxID_FILE4, wxEVT_COMMAND_MENU_SELECTED,
            wxCommandEventHandler(MainFrame::OnOpenRecent));
    Connect(m_undoItemId, wxEVT_COMMAND_MENU_SELECTED, wxCommandEventHandler(MainFrame::OnUndo));
    Connect(m_redoItemId, wxEVT_COMMAND_MENU_SELECTED, wxCommandEventHandler(MainFrame::OnRedo));
    Connect(m_duplicateItemId, wxEVT_COMMAND_MENU_SELECTED,
            wxCommandEventHandler(MainFrame::OnDuplicateTrigger));
    Connect(wxEVT_CHILD_FOCUS, wxChildFocusEventHandler(MainFrame::OnChildFocus));
    Connect(m_exitItemId, wxEVT_COMMAND_MENU_SELECTED, wxCommandEventHandler(MainFrame::OnExit));
    Connect(m_clockTriggerItemId, wxEVT_COMMAND_MENU_SELECTED,
            wxCommandEventHandler(MainFrame::OnInsertClockTrigger));
    Connect(m_weekOverviewItemId, wxEVT_COMMAND_MENU_SELECTED,
            wxCommandEventHandler(MainFrame::OnWeekOverview));
    Connect(m_aboutItemId, wxEVT_COMMAND_MENU_SELECTED, wxCommandEventHandler(MainFrame::OnAbout));
    // Typing in a text of the trigger column reaches the window as it rises.
    Connect(wxEVT_COMMAND_TEXT_UPDATED, wxCommandEventHandler(MainFrame::OnTextChanged));
}

void MainFrame::DisconnectHandlers()
{
    Disconnect(wxEVT_CLOSE_WINDOW, wxCloseEventHandler(MainFrame::OnClose));
    m_programButton->Disconnect(wxEVT_COMMAND_BUTTON_CLICKED,
                                wxCommandEventHandler(MainFrame::OnProgram), nullptr, this);
    m_exitButton->Disconnect(wxEVT_COMMAND_BUTTON_CLICKED,
                             wxCommandEventHandler(MainFrame::OnExit), nullptr, this);
    Disconnect(m_openItemId, wxEVT_COMMAND_MENU_SELECTED, wxCommandEventHandler(MainFrame::OnOpen));
    Disconnect(m_saveItemId, wxEVT_COMMAND_MENU_SELECTED, wxCommandEventHandler(MainFrame::OnSave));
    Disconnect(m_saveAsItemId, wxEVT_COMMAND_MENU_SELECTED,
               wxCommandEventHandler(MainFrame::OnSaveAs));
    Disconnect(wxID_FILE1, wxID_FILE4, wxEVT_COMMAND_MENU_SELECTED,
               wxCommandEventHandler(MainFrame::OnOpenRecent));
    Disconnect(m_undoItemId, wxEVT_COMMAND_MENU_SELECTED, wxCommandEventHandler(MainFrame::OnUndo));
    Disconnect(m_redoItemId, wxEVT_COMMAND_MENU_SELECTED, wxCommandEventHandler(MainFrame::OnRedo));
    Disconnect(m_duplicateItemId, wxEVT_COMMAND_MENU_SELECTED,
               wxCommandEventHandler(MainFrame::OnDuplicateTrigger));
    Disconnect(wxEVT_CHILD_FOCUS, wxChildFocusEventHandler(MainFrame::OnChildFocus));
    Disconnect(m_exitItemId, wxEVT_COMMAND_MENU_SELECTED, wxCommandEventHandler(MainFrame::OnExit));
    Disconnect(m_clockTriggerItemId, wxEVT_COMMAND_MENU_SELECTED,
               wxCommandEventHandler(MainFrame::OnInsertClockTrigger));
    Disconnect(m_weekOverviewItemId, wxEVT_COMMAND_MENU_SELECTED,
               wxCommandEventHandler(MainFrame::OnWeekOverview));
    Disconnect(m_aboutItemId, wxEVT_COMMAND_MENU_SELECTED,
               wxCommandEventHandler(MainFrame::OnAbout));
    Disconnect(wxEVT_COMMAND_TEXT_UPDATED, wxCommandEventHandler(MainFrame::OnTextChanged));
}

void MainFrame::SetModified(bool modified)
{
    // Edits inside the insert-trigger dialog come here too, but change the
    // program only with OK, so all of them are one step with the insert.
    // A report of an edit that changed nothing (a text left as it was, a
    // dialog cancelled) is no step, and the "*" says whether the program
    // differs from the one last opened or saved.
    m_history.Record(GetProgram());
    if (!modified)
        m_history.MarkSaved();
    ShowModified(!m_history.IsAtSavedPoint());
}

void MainFrame::ShowModified(bool modified)
{
    ShowTitle(modified);
    RefreshMemoryGauge();
    RefreshUndoItems();
}

void MainFrame::ShowTitle(bool modified)
{
    m_modified = modified;
    SetTitle(modified ? wxString("*") + kTitle : wxString(kTitle));
}

void MainFrame::OnExit(wxCommandEvent&)
{
    Close(true);
}

void MainFrame::OnClose(wxCloseEvent&)
{
    // A save check that keeps the window open leaves the event alone: neither
    // vetoed nor skipped, and the geometry is not stored.
    CommitPendingEdit();
    if (m_modified && SaveProgram(true, true) != SaveResult::kGoAhead)
        return;
    SaveGeometry();
    Destroy();
}

void MainFrame::OnAbout(wxCommandEvent&)
{
    const wxString body =
        wxGetTranslation(wxString("Tavlin Programmable Timer\nVersion ") + kProductVersion + "\n") +
        AboutDlg::kWebAddress;
    auto* dialog = new AboutDlg(this, wxID_ANY, "Tavlin - About", body);
    dialog->ShowModal();
    dialog->Destroy();
}
