// The GUI test fixture and helpers.
#include "tests/support/gui_test.h"

#include <cstdlib>
#include <filesystem>
#include <thread>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/menu.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include "editor/trigger_rtc.h"

MainFrameUnderTest::MainFrameUnderTest()
    : MainFrame(MainFrame::kTitle, wxDefaultPosition, wxSize(315, 450))
{
}

void MainFrameUnderTest::SelectMenu(const wxString& menu, const wxString& item)
{
    const int id = m_menuBar->FindMenuItem(menu, item);
    ASSERT_NE(id, wxNOT_FOUND) << menu << " > " << item;
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(this);
    ProcessWindowEvent(event);
}

void MainFrameUnderTest::Compose(const Program& program)
{
    SetProgram(program);
    SetModified(true);
}

void GuiTest::SetUp()
{
    char pattern[] = "/tmp/tavlin-gui-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_scratchDir = pattern;
    // The configuration store follows XDG_CONFIG_HOME, so no test ever sees
    // or changes the user's own.
    const std::string configDir = m_scratchDir + "/config";
    std::filesystem::create_directory(configDir);
    setenv("XDG_CONFIG_HOME", configDir.c_str(), 1);
}

void GuiTest::TearDown()
{
    for (wxWindow* window : wxTopLevelWindows)
        window->Destroy();
    WaitFor([] { return wxTopLevelWindows.empty(); });
    std::error_code ignored;
    std::filesystem::remove_all(m_scratchDir, ignored);
}

void MainFrameTest::SetUp()
{
    GuiTest::SetUp();
    frame = new MainFrameUnderTest();
    frame->Show();
    wxTheApp->SetTopWindow(frame);
    WaitFor([this] { return frame->IsShownOnScreen(); });
    Yield();
}

void Yield()
{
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

void MoveFocusTo(wxWindow* window)
{
    window->SetFocus();
    WaitFor([window] { return wxWindow::FindFocus() == window; }, std::chrono::seconds(2));
    Yield();
}

namespace {

const wxDialog* realModalDialog = nullptr;

}  // namespace

RealModalLoop::RealModalLoop(const wxDialog& dialog)
{
    realModalDialog = &dialog;
}

RealModalLoop::~RealModalLoop()
{
    realModalDialog = nullptr;
}

bool RealModalLoop::Allows(const wxDialog* dialog)
{
    return dialog != nullptr && dialog == realModalDialog;
}

ExpectDialog<wxMessageDialog> ExpectMessage(const wxString& message, const wxString& caption,
                                            long icon, int answer)
{
    return ExpectDialog<wxMessageDialog>([=](wxMessageDialog& box) {
        EXPECT_EQ(box.GetMessage(), message);
        EXPECT_EQ(box.GetCaption(), caption);
        EXPECT_EQ(box.GetMessageDialogStyle() & wxICON_MASK, icon) << message;
        return answer;
    });
}
