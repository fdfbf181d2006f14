// Construction of the main window, the table that routes its menu items and
// buttons, the modified flag with the title, and the handlers of the menu
// commands, most of which hand the work to their folder's commands.
#include "app/main_frame.h"

#include <cstdlib>
#include <map>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>

#include "app/about_dlg.h"
#include "app/version.h"
#include "editor/control_description.h"
#include "editor/empty_column_hint.h"
#include "editor/trigger_dialog.h"
#include "editor/trigger_rtc.h"
#include "file/file_commands.h"
#include "file/unsaved_copy_keeper.h"
#include "file/unsaved_copy_place.h"
#include "program/program_problems.h"
#include "programmer/program_command.h"
#include "week/week_overview_command.h"
#include "window/check_marks.h"
#include "window/application_icon.h"
#include "window/restored_geometry.h"
#include "window/window_fit.h"

const char MainFrame::kTitle[] = "Tavlin - Programmer Timer v2";

namespace {

enum class MenuItemKind {
    kCommand,
    kSeparator,
    // A submenu listing the recent files; each of them is routed.
    kRecentFiles,
};

struct MenuRoute {
    const char* menu;
    MenuItemKind kind;
    const char* label;
    const char* shortcut;
    MainFrame::CommandRoute route;
};

// A focused text gets no focus loss when a command comes from the keyboard
// or the close box, so a command that reads or replaces the program reads a
// value still being typed first, as the text's focus loss would have.
constexpr bool kReadsPendingEdit = true;
constexpr bool kLeavesPendingEdit = false;

constexpr MenuRoute Command(const char* menu, const char* label, const char* shortcut,
                            MainFrame::CommandHandler handler, bool readsPendingEdit,
                            MainFrame::EnabledRule enabledWhen = nullptr)
{
    return {menu, MenuItemKind::kCommand, label, shortcut,
            {handler, readsPendingEdit, enabledWhen}};
}

constexpr MenuRoute Separator(const char* menu)
{
    return {menu, MenuItemKind::kSeparator, "", "", {}};
}

// The menu bar, menu by menu in order. A new command is one row here and
// its handler; a command that is greyed at times names its rule.
const MenuRoute kMenuRoutes[] = {
    // A value still being typed is part of the program the save prompt is about.
    Command("&File", "&New", "Ctrl+N", &MainFrame::OnNew, kReadsPendingEdit),
    Command("&File", "&Open", "Ctrl+O", &MainFrame::OnOpen, kReadsPendingEdit),
    {"&File", MenuItemKind::kRecentFiles, "Open &Recent", "",
     {&MainFrame::OnOpenRecent, kReadsPendingEdit}},
    Separator("&File"),
    Command("&File", "&Save", "Ctrl+S", &MainFrame::OnSave, kReadsPendingEdit),
    Command("&File", "Save &As", "Ctrl+Shift+S", &MainFrame::OnSaveAs, kReadsPendingEdit),
    Separator("&File"),
    // The Program button's command, never greyed as the button never is.
    Command("&File", "&Program Timer...", "Ctrl+U", &MainFrame::OnProgram, kReadsPendingEdit),
    Separator("&File"),
    // The close handler reads it, for the close box as for Exit.
    Command("&File", "E&xit", "Ctrl+Q", &MainFrame::OnExit, kLeavesPendingEdit),
    // An edit still in a text is the last step, and the one to undo.
    Command("&Edit", "&Undo", "Ctrl+Z", &MainFrame::OnUndo, kReadsPendingEdit,
            &MainFrame::CanUndo),
    Command("&Edit", "&Redo", "Ctrl+Shift+Z", &MainFrame::OnRedo, kReadsPendingEdit,
            &MainFrame::CanRedo),
    Separator("&Edit"),
    // A value still being typed belongs to the trigger that is copied.
    Command("&Edit", "&Duplicate Trigger", "Ctrl+D", &MainFrame::OnDuplicateTrigger,
            kReadsPendingEdit, &MainFrame::HasTriggers),
    Command("&Insert", "&Clock Trigger", "Ctrl+T", &MainFrame::OnInsertClockTrigger,
            kLeavesPendingEdit),
    Command("&View", "&Week Overview", "Ctrl+W", &MainFrame::OnWeekOverview, kReadsPendingEdit),
    Command("&Help", "&About", "F1", &MainFrame::OnAbout, kLeavesPendingEdit),
};

// The buttons under the gauge, routed as the menu items are.
constexpr MainFrame::CommandRoute kProgramButtonRoute{&MainFrame::OnProgram, kReadsPendingEdit};
constexpr MainFrame::CommandRoute kExitButtonRoute{&MainFrame::OnExit, kLeavesPendingEdit};
// The button of the empty trigger column runs the Insert command.
constexpr MainFrame::CommandRoute kInsertFirstTriggerRoute{&MainFrame::OnInsertClockTrigger,
                                                           kLeavesPendingEdit};

}  // namespace

MainFrame::MainFrame(const wxString& title, const wxPoint& position, const wxSize& size)
    : wxFrame(nullptr, wxID_ANY, title, position, size, wxDEFAULT_FRAME_STYLE, "frame"),
      m_triggerColumn(new TriggerColumn(this, *this)),
      m_triggers(m_triggerColumn->Triggers())
{
    // Each trigger has seven day boxes.
    DrawCheckMarksQuickly();
    LoadGeometry();
    SetApplicationIcon(*this);
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT));
    BuildControls();
    BuildMenus();
    StartHistory();
    // The stored or given size is kept where the controls fit in it.
    KeepAroundControls(this);
    ConnectHandlers();
}

MainFrame::~MainFrame()
{
    m_triggerColumn->LoseOwner();
    DisconnectHandlers();
}

void MainFrame::BuildControls()
{
    auto* mainSizer = new wxBoxSizer(wxVERTICAL);

    mainSizer->Add(m_triggerColumn, 1, wxEXPAND | wxALL, 0);

    m_memoryLabel = new wxStaticText(this, wxID_ANY, "Memory Usage", wxDefaultPosition,
                                     wxDefaultSize, wxALIGN_CENTRE, "staticText");
    m_memoryLabel->Wrap(-1);
    mainSizer->Add(m_memoryLabel, 0, wxEXPAND | wxTOP, FromDIP(5));

    m_memoryGauge = new wxGauge(this, wxID_ANY, 128, wxDefaultPosition, FromDIP(wxSize(-1, 20)),
                                wxGA_HORIZONTAL | wxGA_SMOOTH, wxDefaultValidator, "gauge");
    m_memoryGauge->SetValue(0);
    // Its range is one byte more than the device holds; screen readers hear
    // the bytes, not a percentage of that.
    SetAccessibleName(m_memoryGauge, "Memory usage");
    mainSizer->Add(m_memoryGauge, 0, wxEXPAND | wxALL, FromDIP(5));
    // Keeps the width the sizer gives it, so that each new number is centred
    // without a new layout.
    m_memoryUseLabel = new wxStaticText(this, wxID_ANY, "0 of 127 bytes", wxDefaultPosition,
                                        wxDefaultSize, wxALIGN_CENTRE | wxST_NO_AUTORESIZE);
    mainSizer->Add(m_memoryUseLabel, 0, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(5));
    m_memoryOverLabel = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                         wxDefaultSize, wxALIGN_CENTRE);
    m_memoryOverLabel->Hide();
    mainSizer->Add(m_memoryOverLabel, 0, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(5));

    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    m_programButton = new wxButton(this, wxID_ANY, "Program", wxDefaultPosition, wxDefaultSize, 0,
                                   wxDefaultValidator, "button");
    buttonRow->Add(m_programButton, 0, wxALL, FromDIP(5));
    m_spacer = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                "staticText");
    m_spacer->Wrap(-1);
    KeepFromLabelling(m_spacer);
    buttonRow->Add(m_spacer, 1, wxALL, FromDIP(5));
    m_exitButton = new wxButton(this, wxID_ANY, "Exit", wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, "button");
    buttonRow->Add(m_exitButton, 0, wxALL, FromDIP(5));
    mainSizer->Add(buttonRow, 0, wxEXPAND, FromDIP(5));

    SetSizer(mainSizer);
    Layout();
}

void MainFrame::BuildMenus()
{
    m_menuBar = new wxMenuBar(0);
    std::map<wxString, wxMenu*> menus;
    wxMenu* menu = nullptr;
    wxString title;
    wxMenuItem* recentItem = nullptr;
    for (const MenuRoute& row : kMenuRoutes) {
        if (!menu || title != row.menu) {
            title = row.menu;
            menu = new wxMenu();
            m_menuBar->Append(menu, title);
            menus[title] = menu;
        }
        wxString label = row.label;
        if (*row.shortcut)
            label << "\t" << row.shortcut;
        switch (row.kind) {
        case MenuItemKind::kSeparator:
            menu->AppendSeparator();
            break;
        case MenuItemKind::kRecentFiles:
            m_recentMenu = new wxMenu();
            recentItem = menu->AppendSubMenu(m_recentMenu, label, wxEmptyString);
            m_routes.push_back(
                {RecentFiles::kFirstId, RecentFiles::kLastId, wxEVT_MENU, row.route});
            break;
        case MenuItemKind::kCommand: {
            const int id = menu->Append(wxID_ANY, label, wxEmptyString, wxITEM_NORMAL)->GetId();
            m_routes.push_back({id, id, wxEVT_MENU, row.route});
            break;
        }
        }
    }
    m_fileMenu = menus["&File"];
    m_editMenu = menus["&Edit"];
    m_insertMenu = menus["&Insert"];
    m_viewMenu = menus["&View"];
    m_helpMenu = menus["&Help"];
    SetMenuBar(m_menuBar);

    m_routes.push_back(
        {m_programButton->GetId(), m_programButton->GetId(), wxEVT_BUTTON, kProgramButtonRoute});
    m_routes.push_back(
        {m_exitButton->GetId(), m_exitButton->GetId(), wxEVT_BUTTON, kExitButtonRoute});
    m_routes.push_back(
        {kInsertFirstTriggerId, kInsertFirstTriggerId, wxEVT_BUTTON, kInsertFirstTriggerRoute});

    m_files = std::make_unique<FileCommands>(*this, recentItem);
    m_unsavedCopy = std::make_unique<UnsavedCopyKeeper>(*this, *m_files, UnsavedCopyFolder());
    RefreshCommandStates();
}

int MainFrame::MenuItemId(CommandHandler handler) const
{
    for (const ConnectedRoute& route : m_routes) {
        if (route.eventType == wxEVT_MENU && route.route.handler == handler)
            return route.firstId;
    }
    return wxID_NONE;
}

void MainFrame::RefreshCommandStates()
{
    // The toolkit updates no menu on idle here, and runs no shortcut of a
    // greyed item: each state is set when what its rule reads changes.
    for (const ConnectedRoute& route : m_routes) {
        if (route.eventType == wxEVT_MENU && route.route.enabledWhen)
            m_menuBar->Enable(route.firstId, (this->*route.route.enabledWhen)());
    }
}

void MainFrame::ConnectHandlers()
{
    Connect(wxEVT_CLOSE_WINDOW, wxCloseEventHandler(MainFrame::OnClose));
    Connect(wxEVT_ACTIVATE, wxActivateEventHandler(MainFrame::OnActivate));
    // The buttons' clicks rise to the window like the menu commands.
    for (const ConnectedRoute& route : m_routes)
        Connect(route.firstId, route.lastId, route.eventType,
                wxCommandEventHandler(MainFrame::OnCommand));
    // Typing in a text of the trigger column reaches the window as it rises.
    Connect(wxEVT_COMMAND_TEXT_UPDATED, wxCommandEventHandler(MainFrame::OnTextChanged));
}

void MainFrame::DisconnectHandlers()
{
    Disconnect(wxEVT_CLOSE_WINDOW, wxCloseEventHandler(MainFrame::OnClose));
    Disconnect(wxEVT_ACTIVATE, wxActivateEventHandler(MainFrame::OnActivate));
    for (const ConnectedRoute& route : m_routes)
        Disconnect(route.firstId, route.lastId, route.eventType,
                   wxCommandEventHandler(MainFrame::OnCommand));
    Disconnect(wxEVT_COMMAND_TEXT_UPDATED, wxCommandEventHandler(MainFrame::OnTextChanged));
}

void MainFrame::OnCommand(wxCommandEvent& event)
{
    for (const ConnectedRoute& connected : m_routes) {
        if (connected.eventType != event.GetEventType() || event.GetId() < connected.firstId ||
            event.GetId() > connected.lastId)
            continue;
        if (connected.route.readsPendingEdit)
            CommitPendingEdit();
        (this->*connected.route.handler)(event);
        return;
    }
    event.Skip();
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
    RefreshCommandStates();
}

void MainFrame::ShowTitle(bool modified)
{
    m_modified = modified;
    if (m_unsavedCopy)
        m_unsavedCopy->ProgramChanged(modified);
    SetTitle(modified ? wxString("*") + kTitle : wxString(kTitle));
}

void MainFrame::OnExit(wxCommandEvent&)
{
    Close(true);
}

void MainFrame::OnClose(wxCloseEvent&)
{
    // A save check that keeps the window open leaves the event alone: neither
    // vetoed nor skipped, and the geometry is not stored. So does a typed
    // value that was refused: the user mends it in the text, which has the
    // focus again, rather than lose it with the window.
    if (!CommitPendingEdit())
        return;
    if (m_modified && m_files->SaveProgram(true, false) != FileCommands::SaveResult::kGoAhead)
        return;
    // Answered for: saved, or given up with No.
    m_unsavedCopy->Forget();
    SaveGeometry();
    Destroy();
}

void MainFrame::OnActivate(wxActivateEvent& event)
{
    event.Skip();
    // Asked once the activation is over: a message box shown from within it
    // would take the focus from a window still being given it.
    if (event.GetActive())
        CallAfter([this] { m_files->OfferReloadIfChanged(); });
}

bool MainFrame::OfferRecovery()
{
    return m_unsavedCopy->OfferRecovery();
}

void MainFrame::WriteUnsavedCopyNow()
{
    m_unsavedCopy->WriteNow();
}

void MainFrame::EndWithoutQuestion()
{
    WriteUnsavedCopyNow();
    SaveGeometry();
    // A dialog that is open runs a modal loop of its own, which would go on
    // without its window: the process ends at once, with the copy and the
    // geometry written.
    for (const wxWindow* window : wxTopLevelWindows) {
        if (window != this)
            std::_Exit(0);
    }
    Destroy();
    // The window goes when the toolkit is next idle, which a signal alone
    // does not make it.
    wxWakeUpIdle();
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

bool MainFrame::OpenFile(const wxString& path)
{
    return m_files->OpenFile(path);
}

void MainFrame::OnNew(wxCommandEvent&)
{
    m_files->New();
}

void MainFrame::OnOpen(wxCommandEvent&)
{
    m_files->Open();
}

void MainFrame::OnOpenRecent(wxCommandEvent& event)
{
    m_files->OpenRecent(event.GetId());
}

void MainFrame::OnSave(wxCommandEvent&)
{
    m_files->Save();
}

void MainFrame::OnSaveAs(wxCommandEvent&)
{
    m_files->SaveAs();
}

void MainFrame::OnProgram(wxCommandEvent&)
{
    const ProgramProblem problem = RunProgramCommand(this, GetProgram());
    if (problem.place != ProblemPlace::kNone)
        m_triggerColumn->LeadToProblem(problem);
}

void MainFrame::OnInsertClockTrigger(wxCommandEvent&)
{
    TriggerDialog dialog(this, *m_triggerColumn, wxID_ANY, "Tavlin - Insert Trigger",
                         wxDefaultPosition, FromDIP(wxSize(225, 135)), wxDEFAULT_DIALOG_STYLE);
    if (dialog.ShowModal() != wxID_OK)
        return;
    TriggerRTC* trigger =
        m_triggerColumn->AppendTrigger(dialog.m_trigger->m_time.Get(), dialog.m_trigger->GetDays());
    SortTriggers();
    SetModified(true);
    // The new trigger is where the user goes on: its intervals come next.
    TellChangesBeforeFocusing(trigger->m_timeText);
    trigger->m_timeText->SetFocus();
}

void MainFrame::SetProgram(const Program& program)
{
    m_triggerColumn->SetProgram(program);
    // A program given as a whole shows its whole image, frame included, even
    // without a trigger; edits show an empty program as an empty gauge.
    std::vector<uint8_t> image;
    BuildDeviceImage(image);
    ShowMemoryUsage(image.size());
}

void MainFrame::OnDuplicateTrigger(wxCommandEvent&)
{
    m_triggerColumn->DuplicateTrigger();
}

void MainFrame::FitAroundColumn()
{
    FitAroundControls(this);
}

void MainFrame::OnWeekOverview(wxCommandEvent&)
{
    ShowWeekOverview(this, GetProgram());
}
