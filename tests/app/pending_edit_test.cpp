// A value typed into a trigger's time text or an interval's duration text
// that still has the focus: a command from the keyboard or the close box
// takes no focus away, yet every command sees what the window shows.
#include <algorithm>
#include <deque>
#include <fstream>
#include <functional>
#include <sstream>

#include <wx/button.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include "editor/interval.h"
#include "editor/trigger_rtc.h"
#include "file/path_prompt.h"
#include "file/program_file_writer.h"
#include "programmer/device_image.h"
#include "programmer/screen_programmer_dialog.h"
#include "tests/support/file_bytes.h"
#include "tests/support/gui_test.h"
#include "week/week_chart.h"
#include "week/week_overview_dialog.h"

namespace {

// Drives a real main window in which a value has been typed into a text that keeps the focus, then
// runs a command and checks that its result includes that value. kEdits pairs a typed text with
// the program it should give; the tests set the window up through TypeWithoutLeaving, queue paths
// in answers for the file prompts, and run the command under wxTEST_DIALOG where a box is
// expected. Results are compared as file bytes, device image or pixels. Some tests close the
// window, so the setup helper builds a new one when the old one is gone.
const char kSaveQuestion[] = "Would you like to save this program?";
const char kSaveCaption[] = "Tavlin - Save program?";

// Both values of the first trigger that get edited are one hour, 3,600,000 ms. The second starts
// at 07:32:10.999, so moving the first to 2:00:00 leaves the order as it is.
const Program kSample = {
    {3'600'000, 0x3E, {{true, 3'600'000}, {false, 30'000}}},
    {27'130'999, 0x82, {{true, 90'500}}},
};

// Compares the pointer with the toolkit's list of top-level windows and does not dereference it,
// so it can be asked about a frame that has already been deleted.
bool FrameIsAlive(wxWindow* frame)
{
    return std::find(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), frame) !=
           wxTopLevelWindows.end();
}

// An edit typed into one of the texts, and the program the window shows
// with it. Both keep the order of the trigger column.
struct Edit {
    const char* name;
    // A function and not a pointer: the text is looked up in the frame as it is at that moment,
    // because the frame and its trigger panels are replaced between runs.
    std::function<wxTextCtrl*(MainFrameUnderTest&)> text;
    const char* typed;
    Program expected;
};

// Changes a copy, so kSample stays the untouched reference. The caller has to pick a start before
// the second trigger's, as no sorting is done here.
Program WithFirstStart(uint32_t startMs)
{
    Program program = kSample;
    program[0].startMs = startMs;
    return program;
}

Program WithFirstDuration(uint32_t durationMs)
{
    Program program = kSample;
    program[0].intervals[0].durationMs = durationMs;
    return program;
}

// Built at start-up from kSample, which therefore has to stay defined above it in this file.
// "2:00:00" is 7,200,000 ms and "90 s" is 90,000 ms.
const Edit kEdits[] = {
    {"time", [](MainFrameUnderTest& f) { return f.m_triggers[0]->m_timeText; }, "2:00:00",
     WithFirstStart(7'200'000)},
    {"duration",
     [](MainFrameUnderTest& f) { return f.m_triggers[0]->m_intervals[0]->m_durationText; },
     "90 s", WithFirstDuration(90'000)},
};

// The close box: the window manager asks the window to close, which the
// application may refuse.
void PressCloseBox(wxWindow* frame)
{
    // The event goes straight to the frame's handler and is processed before ProcessEvent returns,
    // so no focus change comes first. The handler may call Veto() because the event says it can be
    // vetoed.
    wxCloseEvent event(wxEVT_CLOSE_WINDOW, frame->GetId());
    event.SetEventObject(frame);
    event.SetCanVeto(true);
    frame->GetEventHandler()->ProcessEvent(event);
}

class PendingEditTest : public MainFrameTest, protected PathDialogStandIn {
protected:
    // An unmodified program with an edit typed into a text that keeps the
    // focus.
    void TypeWithoutLeaving(const Edit& edit)
    {
        wxTextCtrl* text = FocusUntouched(edit);
        text->ChangeValue(edit.typed);
        ASSERT_FALSE(frame->IsModified());
    }

    // An unmodified program with the focus in the edit's text, which still
    // shows its value.
    wxTextCtrl* FocusUntouched(const Edit& edit)
    {
        // A test that closes the window leaves frame pointing at a deleted object, and its next
        // round starts here. The new window has to be on screen before a text in it can take the
        // focus.
        if (!FrameIsAlive(frame)) {
            frame = new MainFrameUnderTest();
            frame->Show();
            WaitFor([this] { return frame->IsShownOnScreen(); });
        }
        frame->ClearTriggers();
        frame->SetProgram(kSample);
        // Comes after SetProgram, so that the sample itself counts as the saved program and just
        // the typed value can make it modified.
        frame->SetModified(false);
        Yield();
        // Fetched after SetProgram and the yield, when the panels of the new program are in place.
        wxTextCtrl* text = edit.text(*frame);
        MoveFocusTo(text);
        return text;
    }

    // One file per edit, "time.tvl" and "duration.tvl", so the bytes of one edit cannot pass for
    // those of the other.
    std::string Path(const Edit& edit) const { return ScratchPath(std::string(edit.name) + ".tvl"); }
};

}  // namespace

TEST_F(PendingEditTest, SaveAndSaveAsWriteTheTypedValue)
{
    for (const Edit& edit : kEdits) {
        TypeWithoutLeaving(edit);
        frame->m_files->SetFileName(Path(edit));
        frame->SelectMenu(&MainFrame::OnSave);
        EXPECT_EQ(ReadBytes(Path(edit)), FormatProgramFile(edit.expected)) << edit.name;
        EXPECT_FALSE(frame->IsModified()) << edit.name;

        TypeWithoutLeaving(edit);
        const std::string other = ScratchPath(std::string("as-") + edit.name + ".tvl");
        answers = {other};
        frame->SelectMenu(&MainFrame::OnSaveAs);
        EXPECT_EQ(ReadBytes(other), FormatProgramFile(edit.expected)) << edit.name;
    }
}

TEST_F(PendingEditTest, OpenAndOpenRecentAskToSaveTheTypedValue)
{
    const std::string recent = ScratchPath("recent.tvl");
    std::ofstream(recent, std::ios::binary) << FormatProgramFile({kSample[1]});
    answers = {recent};
    frame->SelectMenu(&MainFrame::OnOpen);
    struct Command {
        const char* name;
        std::deque<wxString> openAnswers;  // after the save dialog's
        std::function<void(MainFrameUnderTest&)> run;
    };
    const Command commands[] = {
        {"Open", {""}, [](MainFrameUnderTest& f) { f.SelectMenu(&MainFrame::OnOpen); }},
        {"Open Recent", {}, [](MainFrameUnderTest& f) {
             wxCommandEvent event(wxEVT_MENU, wxID_FILE1);
             event.SetEventObject(&f);
             f.ProcessWindowEvent(event);
         }},
    };
    for (const Command& command : commands) {
        for (const Edit& edit : kEdits) {
            const std::string saved =
                ScratchPath(std::string(command.name) + "-" + edit.name + ".tvl");
            TypeWithoutLeaving(edit);
            // Of no file, so that Yes asks where to save (it saves a
            // program's own file in place).
            frame->m_files->SetFileName(wxString());
            answers = {saved};
            answers.insert(answers.end(), command.openAnswers.begin(), command.openAnswers.end());
            wxTEST_DIALOG(command.run(*frame),
                          ExpectMessage(kSaveQuestion, kSaveCaption, 0, wxID_YES));
            EXPECT_EQ(ReadBytes(saved), FormatProgramFile(edit.expected))
                << command.name << ", " << edit.name;
        }
    }
}

// The week drawn is the program with the typed value: the chart as it is
// drawn, beside charts of the program with and without it.
TEST_F(PendingEditTest, WeekOverviewShowsTheTypedValue)
{
    for (const Edit& edit : kEdits) {
        TypeWithoutLeaving(edit);
        wxImage shown, typed, untyped;
        wxTEST_DIALOG(frame->SelectMenu(&MainFrame::OnWeekOverview),
                      ExpectDialog<WeekOverviewDialog>([&](WeekOverviewDialog& dialog) {
                          const wxSize size = dialog.GetChart()->GetSize();
                          shown = dialog.GetChart()->Picture();
                          WeekChart withEdit(&dialog, ComputeWeekOverview(edit.expected));
                          withEdit.SetSize(size);
                          typed = withEdit.Picture();
                          WeekChart withoutEdit(&dialog, ComputeWeekOverview(kSample));
                          withoutEdit.SetSize(size);
                          untyped = withoutEdit.Picture();
                          return wxID_OK;
                      }));
        ASSERT_TRUE(shown.IsOk()) << edit.name;
        ASSERT_EQ(typed.GetSize(), shown.GetSize()) << edit.name;
        ASSERT_EQ(untyped.GetSize(), shown.GetSize()) << edit.name;
        const size_t bytes = 3u * static_cast<size_t>(shown.GetWidth() * shown.GetHeight());
        EXPECT_TRUE(std::equal(shown.GetData(), shown.GetData() + bytes, typed.GetData()))
            << edit.name;
        EXPECT_FALSE(std::equal(shown.GetData(), shown.GetData() + bytes, untyped.GetData()))
            << edit.name;
    }
}

TEST_F(PendingEditTest, ProgramSendsTheTypedValue)
{
    for (const Edit& edit : kEdits) {
        TypeWithoutLeaving(edit);
        std::vector<uint8_t> expected;
        EncodeDeviceImage(edit.expected, expected);
        std::vector<uint8_t> image;
        wxTEST_DIALOG(Click(frame->m_programButton),
                      ExpectDialog<ScreenProgrammerDialog>([&](ScreenProgrammerDialog& dialog) {
                          // Copied out while the dialog exists; the comparison waits until the
                          // command is over.
                          image = dialog.GetImage();
                          return wxID_OK;
                      }));
        EXPECT_EQ(image, expected) << edit.name;
    }
}

TEST_F(PendingEditTest, EveryWayOfClosingAsksToSaveTheTypedValue)
{
    struct Closing {
        const char* name;
        std::function<void(MainFrameUnderTest&)> close;
    };
    const Closing closings[] = {
        {"Exit button", [](MainFrameUnderTest& f) { Click(f.m_exitButton); }},
        {"File > Exit", [](MainFrameUnderTest& f) { f.SelectMenu(&MainFrame::OnExit); }},
        {"close box", [](MainFrameUnderTest& f) { PressCloseBox(&f); }},
    };
    for (const Closing& closing : closings) {
        for (const Edit& edit : kEdits) {
            TypeWithoutLeaving(edit);
            std::remove(Path(edit).c_str());
            answers = {Path(edit)};
            wxTEST_DIALOG(closing.close(*frame),
                          ExpectMessage(kSaveQuestion, kSaveCaption, 0, wxID_YES));
            EXPECT_EQ(ReadBytes(Path(edit)), FormatProgramFile(edit.expected))
                << closing.name << ", " << edit.name;
            EXPECT_TRUE(WaitFor([this] { return !FrameIsAlive(frame); })) << closing.name;
        }
    }
}

TEST_F(PendingEditTest, AnInvalidTypedValueIsRefusedAsAtAFocusLossAndTheCommandGoesOn)
{
    TypeWithoutLeaving({"time", kEdits[0].text, "later", kSample});
    frame->m_files->SetFileName(ScratchPath("week.tvl"));
    wxTEST_DIALOG(frame->SelectMenu(&MainFrame::OnSave),
                  ExpectMessage("Invalid time", "Tavlin - Invalid time", wxICON_ERROR));
    EXPECT_EQ(ReadBytes(ScratchPath("week.tvl")), FormatProgramFile(kSample));
    EXPECT_EQ(frame->m_triggers[0]->m_timeText->GetValue(), "01:00:00");

    TypeWithoutLeaving({"duration", kEdits[1].text, "soon", kSample});
    wxTEST_DIALOG(frame->SelectMenu(&MainFrame::OnSave),
                  ExpectMessage("Invalid interval", "Tavlin - Invalid interval", wxICON_ERROR));
    EXPECT_EQ(frame->m_triggers[0]->m_intervals[0]->m_durationText->GetValue(), "01:00:00");
    EXPECT_FALSE(frame->IsModified());
}

TEST_F(PendingEditTest, AFocusedUntouchedTextLeavesAnUnchangedProgramUnchanged)
{
    for (const Edit& edit : kEdits) {
        FocusUntouched(edit);

        // Open asks nothing before its file dialog, and the close box closes
        // at once; an unexpected question fails the test.
        answers = {""};
        frame->SelectMenu(&MainFrame::OnOpen);
        EXPECT_FALSE(frame->IsModified()) << edit.name;
        PressCloseBox(frame);
        EXPECT_TRUE(WaitFor([this] { return !FrameIsAlive(frame); })) << edit.name;
    }
}

// The refusal box takes the focus from the text a command is reading, as a
// real box does under GTK: the text's focus loss must not read it again.
TEST_F(PendingEditTest, TheRefusalBoxTakingTheFocusShowsOnce)
{
    const Edit invalid[] = {
        {"time", kEdits[0].text, "later", kSample},
        {"duration", kEdits[1].text, "soon", kSample},
    };
    const char* const messages[] = {"Invalid time", "Invalid interval"};
    for (size_t i = 0; i < 2; ++i) {
        TypeWithoutLeaving(invalid[i]);
        wxTextCtrl* text = invalid[i].text(*frame);
        frame->m_files->SetFileName(ScratchPath("week.tvl"));
        wxTEST_DIALOG(frame->SelectMenu(&MainFrame::OnSave),
                      ExpectDialog<wxMessageDialog>([&](wxMessageDialog& box) {
                          EXPECT_EQ(box.GetMessage(), messages[i]);
                          wxFocusEvent focusLoss(wxEVT_KILL_FOCUS, text->GetId());
                          focusLoss.SetEventObject(text);
                          text->GetEventHandler()->ProcessEvent(focusLoss);
                          return wxID_OK;
                      }));
        EXPECT_EQ(ReadBytes(ScratchPath("week.tvl")), FormatProgramFile(kSample)) << invalid[i].name;
    }
}
