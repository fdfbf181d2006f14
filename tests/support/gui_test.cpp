// The GUI test fixture and helpers.
#include "tests/support/gui_test.h"

#include <cstdlib>
#include <filesystem>
#include <thread>

#include <X11/Xlib.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include "editor/trigger_rtc.h"
#include "file/safe_file_write.h"
#include "window/settings_store.h"

MainFrameUnderTest::MainFrameUnderTest()
    : MainFrame(MainFrame::kTitle, wxDefaultPosition, wxSize(315, 450))
{
}

void MainFrameUnderTest::SelectMenu(CommandHandler handler)
{
    const int id = MenuItemId(handler);
    // A fatal assertion leaves only this function; the calling test goes on unless it checks for
    // the failure.
    ASSERT_NE(id, wxID_NONE) << "no menu item runs this handler";
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(this);
    // The handler has run by the time this returns. The item's enabled state is not consulted, so
    // a test of that needs IsMenuEnabled.
    ProcessWindowEvent(event);
}

bool MainFrameUnderTest::IsMenuEnabled(CommandHandler handler) const
{
    const int id = MenuItemId(handler);
    // A handler without a menu item counts as disabled, and wxID_NONE never reaches the menu bar.
    return id != wxID_NONE && m_menuBar->IsEnabled(id);
}

void MainFrameUnderTest::Compose(const Program& program)
{
    SetProgram(program);
    SetModified(true);
}

void GuiTest::SetUp()
{
    // mkdtemp writes the final name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/tavlin-gui-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_scratchDir = pattern;
    // The configuration store follows XDG_CONFIG_HOME, so no test ever sees
    // or changes the user's own.
    const std::string configDir = m_scratchDir + "/config";
    std::filesystem::create_directory(configDir);
    setenv("XDG_CONFIG_HOME", configDir.c_str(), 1);
    // As the application writes its settings.
    UseSettingsFileWriter([](const std::string& path, const std::string& bytes) {
        return WriteFileSafely(path, bytes);
    });
    // And the copies of unsaved programs follow XDG_STATE_HOME; beside the
    // scratch folder, whose files the tests list.
    const std::string stateDir = m_scratchDir + "-state";
    std::filesystem::create_directory(stateDir);
    setenv("XDG_STATE_HOME", stateDir.c_str(), 1);
}

void GuiTest::TearDown()
{
    // Windows go first, while the folders still exist for whatever their destruction reads or
    // writes.
    DestroyEveryWindow();
    std::error_code ignored;
    std::filesystem::remove_all(m_scratchDir, ignored);
    std::filesystem::remove_all(m_scratchDir + "-state", ignored);
}

void MainFrameTest::SetUp()
{
    GuiTest::SetUp();
    // The toolkit owns the frame: TearDown destroys it through DestroyEveryWindow, so a test must
    // not delete it.
    frame = new MainFrameUnderTest();
    frame->Show();
    wxTheApp->SetTopWindow(frame);
    // A test that did not get its window as a user has it would test
    // nothing: each wait fails the test when its condition never holds.
    ASSERT_NO_FATAL_FAILURE(WaitUntilShown(*frame));
    // A window manager gives a new window the focus a moment after it is
    // shown; until then no control of it gets or loses the focus.
    if (WindowManagerRunning())
        ASSERT_NO_FATAL_FAILURE(WaitUntilActive(*frame));
    ASSERT_NO_FATAL_FAILURE(WaitUntilSizedForControls(*frame));
    Yield();
}

void WaitUntilShown(wxTopLevelWindow& window, std::chrono::milliseconds timeout)
{
    ASSERT_TRUE(WaitFor([&window] { return window.IsShownOnScreen(); }, timeout))
        << "window never shown";
}

void WaitUntilActive(wxTopLevelWindow& window, std::chrono::milliseconds timeout)
{
    ASSERT_TRUE(WaitFor([&window] { return window.IsActive(); }, timeout))
        << "window never activated";
}

void WaitUntilSizedForControls(wxTopLevelWindow& window, std::chrono::milliseconds timeout)
{
    // While it is mapped the window passes through sizes too small for its
    // controls before the size it was given arrives.
    const auto holdsItsControls = [&window] {
        const wxSize client = window.GetClientSize();
        // The window must have a sizer. Both directions have to fit: a client area of 300 by 380
        // fails a need of 300 by 400.
        const wxSize needed = window.GetSizer()->GetMinSize();
        return client.x >= needed.x && client.y >= needed.y;
    };
    ASSERT_TRUE(WaitFor(holdsItsControls, timeout))
        << "window never reached the size of its controls";
}

void DestroyEveryWindow(std::chrono::milliseconds timeout)
{
    // Destroy only queues a top-level window for deletion in idle time, so the list can be walked
    // here; the wait below supplies the idle turns that empty it.
    for (wxWindow* window : wxTopLevelWindows)
        window->Destroy();
    EXPECT_TRUE(WaitFor([] { return wxTopLevelWindows.empty(); }, timeout))
        << "a window was never destroyed";
}

bool WindowManagerRunning()
{
    // A window manager names a window of its own on the root window.
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    bool running = false;
    // True asks only for an atom that already exists; None means that no client has ever named it.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check != None) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;
        // A missing property also returns Success, but with a count of 0, so the count decides.
        if (XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                               AnyPropertyType, &type, &format, &count, &remaining,
                               &data) == Success) {
            running = count > 0;
            if (data != nullptr)
                XFree(data);
        }
    }
    XCloseDisplay(display);
    return running;
}

void Yield()
{
    // Handling one event may queue others or idle work, hence several rounds. Yield(true) returns
    // quietly when a yield is already under way.
    for (int i = 0; i < 3; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();
    }
}

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        // The condition is tried once more at the deadline, so it may run twice in a row and
        // should have no side effects.
        if (std::chrono::steady_clock::now() >= deadline)
            return condition();
        Yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void Click(wxWindow* button)
{
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

void MoveFocusTo(wxWindow* window, std::chrono::milliseconds timeout)
{
    window->SetFocus();
    const auto arrived = [window] { return wxWindow::FindFocus() == window; };
    EXPECT_TRUE(WaitFor(arrived, timeout)) << "the focus never reached " << window->GetName();
    // The toolkit may report the new focus before its focus events have been handled.
    Yield();
}

namespace {

// One RealModalLoop at a time: a second overwrites these, and either destructor clears both.
const wxDialog* realModalDialog = nullptr;
wxString realModalTitle;

}  // namespace

RealModalLoop::RealModalLoop(const wxDialog& dialog)
{
    // Only the address is kept, so the dialog must outlive this object.
    realModalDialog = &dialog;
}

RealModalLoop::RealModalLoop(const wxString& title)
{
    realModalTitle = title;
}

RealModalLoop::~RealModalLoop()
{
    realModalDialog = nullptr;
    realModalTitle.clear();
}

bool RealModalLoop::Allows(const wxDialog* dialog)
{
    // Without the check for an empty title, every untitled dialog would be let through when no
    // title is set.
    return dialog != nullptr &&
           (dialog == realModalDialog ||
            (!realModalTitle.empty() && dialog->GetTitle() == realModalTitle));
}

ExpectDialog<wxMessageDialog> ExpectMessage(const wxString& message, const wxString& caption,
                                            long icon, int answer)
{
    // Captured by copy, since the handler runs after this function has returned.
    return ExpectDialog<wxMessageDialog>([=](wxMessageDialog& box) {
        EXPECT_EQ(box.GetMessage(), message);
        EXPECT_EQ(box.GetCaption(), caption);
        // The mask drops the button flags: wxYES_NO | wxICON_QUESTION compares as wxICON_QUESTION.
        EXPECT_EQ(box.GetMessageDialogStyle() & wxICON_MASK, icon) << message;
        return answer;
    });
}

ProgramPathAsker AnswerPathsFrom(std::deque<wxString>& answers, std::vector<AskedPath>* questions)
{
    // The deque is held by reference: it must outlive the asker, and a test may add answers later.
    // With "a.trg" and "" queued, the first question gets the name, the second is cancelled and a
    // third fails the test.
    return [&answers, questions](wxWindow*, const wxString& message, long style) {
        if (questions)
            questions->push_back({message, style, ProposedProgramPath()});
        if (answers.empty()) {
            ADD_FAILURE() << "Unexpected file dialog: " << message;
            return wxString();
        }
        const wxString answer = answers.front();
        answers.pop_front();
        return answer;
    };
}

PathDialogStandIn::PathDialogStandIn()
    : m_previous(ReplaceProgramPathAsker(AnswerPathsFrom(answers, &questions)))
{
}

PathDialogStandIn::~PathDialogStandIn()
{
    // The asker refers to this object's members, so it is replaced before they are destroyed.
    ReplaceProgramPathAsker(m_previous);
    EXPECT_TRUE(answers.empty()) << "file dialog answers left over";
}

wxSize DrawnTextSize(wxWindow* label)
{
    auto* widget = static_cast<GtkWidget*>(label->GetHandle());
    EXPECT_TRUE(widget != nullptr && GTK_IS_LABEL(widget));
    // ASSERT_TRUE cannot be used in a function that returns a value, so the check is repeated to
    // leave early.
    if (widget == nullptr || !GTK_IS_LABEL(widget))
        return {};
    int width = 0;
    int height = 0;
    // The layout belongs to the label and must not be freed.
    pango_layout_get_pixel_size(gtk_label_get_layout(GTK_LABEL(widget)), &width, &height);
    return {width, height};
}
