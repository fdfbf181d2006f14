// Files of programs far larger than the timer holds: refused at once with
// their size beyond ten times the timer's memory, opened below it with the
// busy cursor, and never pushing Program and Exit out of the window.
#include <fstream>
#include <ostream>
#include <string>

#include <wx/button.h>
#include <wx/display.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/utils.h>

#include "file/program_file_writer.h"
#include "tests/support/gui_test.h"

namespace {

// `triggers` triggers, 400 s apart, the first with `firstIntervals`
// intervals and the others with `intervals` each.
Program ProgramOf(int triggers, int intervals, int firstIntervals)
{
    Program program;
    for (int i = 0; i < triggers; ++i) {
        program.push_back({static_cast<uint32_t>(i) * 400'000 % 86'400'000, 0xFE, {}});
        for (int k = 0; k < (i == 0 ? firstIntervals : intervals); ++k)
            program.back().intervals.push_back({k % 2 == 0, 60'000});
    }
    return program;
}

// Notes whether the busy cursor shows while the opened program is put on
// the screen.
class FrameNotingBusy : public MainFrameUnderTest {
public:
    void ShowOpenedProgram(const Program& program) override
    {
        busyWhileShowing = wxIsBusy();
        MainFrameUnderTest::ShowOpenedProgram(program);
    }
    bool busyWhileShowing = false;
};

class LargeFileTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        frame = new FrameNotingBusy();
        frame->Show();
        ASSERT_NO_FATAL_FAILURE(WaitUntilShown(*frame));
        ASSERT_NO_FATAL_FAILURE(WaitUntilSizedForControls(*frame));
    }

    std::string WriteFile(const Program& program)
    {
        const std::string path = ScratchPath("large.tvl");
        std::ofstream(path, std::ios::binary) << FormatProgramFile(program);
        return path;
    }

    FrameNotingBusy* frame = nullptr;
};

struct RefusedCase {
    int triggers;
    int intervals;
    int firstIntervals;
    const char* message;
    const char* detail;
};

std::ostream& operator<<(std::ostream& out, const RefusedCase& c)
{
    return out << c.triggers << " triggers";
}

class RefusedFileTest : public LargeFileTest, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedFileTest, IsRefusedWithItsSizeAndLeavesAnEmptyProgram)
{
    const RefusedCase& c = GetParam();
    frame->Compose(ProgramOf(2, 1, 1));
    const std::string path = WriteFile(ProgramOf(c.triggers, c.intervals, c.firstIntervals));
    bool opened = true;
    wxString detail;
    wxTEST_DIALOG(opened = frame->OpenFile(wxString::FromUTF8(path)),
                  ExpectDialog<wxMessageDialog>([&](wxMessageDialog& box) {
                      EXPECT_EQ(box.GetMessage(), c.message);
                      EXPECT_EQ(box.GetCaption(), "Tavlin - Open error");
                      EXPECT_EQ(box.GetMessageDialogStyle() & wxICON_MASK, wxICON_ERROR);
                      detail = box.GetExtendedMessage();
                      return wxID_OK;
                  }));
    EXPECT_FALSE(opened);
    EXPECT_EQ(detail, c.detail);
    EXPECT_TRUE(frame->m_triggers.empty());
    EXPECT_TRUE(frame->m_files->GetFileName().empty());
    EXPECT_FALSE(frame->busyWhileShowing);
}

// 7 bytes of frame, 4 a trigger, 2 an interval; 1,271 bytes is the least
// refused (an image is always odd in length).
INSTANTIATE_TEST_SUITE_P(
    BeyondTenTimesTheTimer, RefusedFileTest,
    testing::Values(
        RefusedCase{316, 0, 0, "This file holds 316 triggers; the timer holds at most 127 bytes.",
                    "The editor opens programs of up to 1,270 bytes; this one takes 1,271 bytes."},
        // Longer than any program the editor opens can be written: not read on.
        RefusedCase{3000, 1, 1, "This file holds more than the editor opens; the timer holds at most 127 bytes.",
                    "The editor opens programs of up to 1,270 bytes; this file goes on beyond 162,681 bytes of "
                    "text, and was not read further."},
        RefusedCase{1200, 1, 1, "This file holds 1,200 triggers; the timer holds at most 127 bytes.",
                    "The editor opens programs of up to 1,270 bytes; this one takes 7,207 bytes."},
        RefusedCase{1, 0, 630,
                    "This file holds 1 trigger with 630 intervals; the timer holds at most 127 bytes.",
                    "The editor opens programs of up to 1,270 bytes; this one takes 1,271 bytes."}));

TEST_F(LargeFileTest, TheLargestProgramOpensUnderTheBusyCursorWithProgramAndExitInView)
{
    // 7 + 4 x 315 + 2 = 1,269 bytes, the largest program opened.
    const std::string path = WriteFile(ProgramOf(315, 0, 1));
    ASSERT_TRUE(frame->OpenFile(wxString::FromUTF8(path)));
    EXPECT_EQ(frame->m_triggers.size(), 315u);
    EXPECT_TRUE(frame->busyWhileShowing);
    EXPECT_FALSE(wxIsBusy());
    ASSERT_NO_FATAL_FAILURE(WaitUntilSizedForControls(*frame));
    Yield();

    // The buttons lie wholly in the window's client area, and the window on
    // the screen.
    const wxRect client(frame->GetClientSize());
    for (wxButton* button : {frame->m_programButton, frame->m_exitButton}) {
        EXPECT_TRUE(button->IsShownOnScreen()) << button->GetLabel();
        EXPECT_TRUE(client.Contains(button->GetRect())) << button->GetLabel() << " at "
                                                          << button->GetRect().GetBottom()
                                                          << " in " << client.GetBottom();
    }
    const wxRect screen = wxDisplay(frame).GetClientArea();
    EXPECT_TRUE(screen.Contains(frame->GetScreenRect()))
        << "window " << frame->GetScreenRect().GetBottom() << " on screen " << screen.GetBottom();
}

}  // namespace
