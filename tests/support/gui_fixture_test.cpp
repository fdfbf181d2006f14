// The GUI fixture's waits, each run against a window for which what it waits
// for never comes: each must fail the test, or a test that never got its
// window as a user has it would pass without testing anything.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "tests/support/gui_test.h"

namespace {

// What never comes fails a wait after any time: these waits are given
// less than the tests' usual one.
constexpr std::chrono::milliseconds kNeverComes(300);

// The statement of EXPECT_FATAL_FAILURE may use only static state: the
// windows under test are kept here.
wxFrame* neverShown = nullptr;
wxWindow* neverFocused = nullptr;

class GuiFixtureTest : public GuiTest {};

// A frame made and sized but never shown; its controls ask for more room
// than any screen the tests use.
class GuiFixtureNeverShownTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        neverShown = new wxFrame(nullptr, wxID_ANY, "Never shown", wxDefaultPosition,
                                 wxSize(300, 200));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(4000, 4000);
        neverShown->SetSizer(sizer);
    }
    void TearDown() override
    {
        neverShown = nullptr;
        GuiTest::TearDown();
    }
};

TEST_F(GuiFixtureNeverShownTest, WaitUntilShownFails)
{
    EXPECT_FATAL_FAILURE(WaitUntilShown(*neverShown, kNeverComes), "window never shown");
}

TEST_F(GuiFixtureNeverShownTest, WaitUntilActiveFails)
{
    EXPECT_FATAL_FAILURE(WaitUntilActive(*neverShown, kNeverComes), "window never activated");
}

TEST_F(GuiFixtureNeverShownTest, WaitUntilSizedForControlsFails)
{
    EXPECT_FATAL_FAILURE(WaitUntilSizedForControls(*neverShown, kNeverComes),
                         "window never reached the size of its controls");
}

// A panel hands the focus it is given to its first child that takes it, so
// the focus never rests on the panel itself.
TEST_F(GuiFixtureTest, MoveFocusToFailsWhenTheFocusNeverArrives)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Focus");
    auto* other = new wxButton(frame, wxID_ANY, "Other");
    auto* panel = new wxPanel(frame);
    auto* child = new wxButton(panel, wxID_ANY, "Child");
    auto* panelSizer = new wxBoxSizer(wxVERTICAL);
    panelSizer->Add(child);
    panel->SetSizer(panelSizer);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(other);
    sizer->Add(panel);
    frame->SetSizerAndFit(sizer);
    frame->Show();
    ASSERT_NO_FATAL_FAILURE(WaitUntilShown(*frame));
    if (WindowManagerRunning())
        ASSERT_NO_FATAL_FAILURE(WaitUntilActive(*frame));

    // Where the focus can go, the wait passes.
    MoveFocusTo(other);
    EXPECT_EQ(wxWindow::FindFocus(), other);

    neverFocused = panel;
    EXPECT_NONFATAL_FAILURE(MoveFocusTo(neverFocused, kNeverComes), "the focus never reached");
    EXPECT_EQ(wxWindow::FindFocus(), child);
    neverFocused = nullptr;
}

// A frame that stays when it is told to go away, until it is let go.
class StubbornFrame : public wxFrame {
public:
    StubbornFrame() : wxFrame(nullptr, wxID_ANY, "Stays") {}
    bool Destroy() override { return m_mayGo && wxFrame::Destroy(); }
    void LetGo() { m_mayGo = true; }

private:
    bool m_mayGo = false;
};

TEST_F(GuiFixtureTest, DestroyEveryWindowFailsWhenAWindowStays)
{
    auto* frame = new StubbornFrame();
    EXPECT_NONFATAL_FAILURE(DestroyEveryWindow(kNeverComes), "a window was never destroyed");
    frame->LetGo();
    DestroyEveryWindow();
}

}  // namespace
