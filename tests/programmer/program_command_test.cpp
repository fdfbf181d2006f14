// The Program button of the main window: its refusals, and the image and
// gauge range it hands to the screen programmer.
#include <optional>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "editor/interval.h"
#include "editor/trigger_rtc.h"
#include "programmer/device_image.h"
#include "programmer/screen_programmer_dialog.h"
#include "tests/programmer/light_sensor.h"
#include "tests/programmer/observed_run.h"
#include "tests/support/gui_test.h"

namespace {

class ProgramCommandTest : public MainFrameTest {
protected:

    // Clicks Program, expects the error box with this message, and then checks that the refusal
    // left the program, the title and the memory gauge as they were before the click.
    void ExpectRefusal(const char* message)
    {
        const Program before = frame->GetProgram();
        const wxString title = frame->GetTitle();
        const int gauge = frame->m_memoryGauge->GetValue();
        wxTEST_DIALOG(Click(frame->m_programButton),
                      ExpectMessage(message, "Tavlin - Programming error", wxICON_HAND));
        EXPECT_EQ(frame->GetProgram(), before);
        EXPECT_EQ(frame->GetTitle(), title);
        EXPECT_EQ(frame->m_memoryGauge->GetValue(), gauge);
    }
};

// Each trigger has one interval, so the image takes 7 + 6n bytes: 13 for one trigger, 127 for
// twenty.
Program Triggers(int n)
{
    Program program;
    for (int i = 0; i < n; ++i)
        program.push_back({static_cast<uint32_t>(i) * 60'000, 0xFE, {{true, 90'000}}});
    return program;
}

using ScreenProgrammerFromTheMainWindowTest = MainFrameTest;

}  // namespace

TEST_F(ProgramCommandTest, RefusesWithTheFirstProblem)
{
    // The window starts without triggers, so the first refusal needs no preparation.
    ExpectRefusal("Please insert at least 1 trigger before programming.");

    frame->Compose({{0, 0xFE, {}}, {1000, 0xFE, {}}});
    ExpectRefusal("Every trigger must have at least 1 interval.");

    // Cleared so that no trigger of the last case remains: an empty one would be refused before
    // the ten-hour interval was looked at.
    frame->ClearTriggers();
    frame->Compose({{0, 0xFE, {{true, 36'000'000}}}});
    ExpectRefusal("Every interval must be shorter than 09:06:08. Unable to program.");

    frame->ClearTriggers();
    // Exactly 24:00:00 in milliseconds, the first start time refused.
    frame->Compose({{86'400'000, 0xFE, {{true, 1000}}}});
    ExpectRefusal("Every trigger must start before 24:00:00. Unable to program.");

    frame->ClearTriggers();
    Program overfull = Triggers(20);
    overfull.back().intervals.push_back({false, 1000});
    frame->Compose(overfull);
    ExpectRefusal("Memory usage exceeds device memory size. Unable to program.");
}

// The refusal of a program too big says by how much, in its second text.
TEST_F(ProgramCommandTest, TheRefusalOfAProgramTooBigSaysByHowMuch)
{
    Program overfull = Triggers(20);
    overfull.back().intervals.push_back({false, 1000});
    frame->Compose(overfull);
    wxString extended;
    // The box is caught here directly, since its extended text is wanted as well; returning
    // wxID_OK answers it.
    wxTEST_DIALOG(Click(frame->m_programButton),
                  ExpectDialog<wxMessageDialog>([&](wxMessageDialog& box) {
                      extended = box.GetExtendedMessage();
                      return wxID_OK;
                  }));
    EXPECT_EQ(extended, "129 of 127 bytes: 2 bytes over the device's 127.");
}

TEST_F(ProgramCommandTest, HandsTheImageToTheScreenProgrammer)
{
    // The smallest program with an interval and one that fills the device's memory to the last
    // byte.
    for (int triggers : {1, 20}) {
        frame->ClearTriggers();
        frame->Compose(Triggers(triggers));
        // Encoded from the window's own program, so the test is about the handing over and not
        // about the encoding.
        std::vector<uint8_t> expected;
        EncodeDeviceImage(frame->GetProgram(), expected);

        std::vector<uint8_t> image;
        int range = 0;
        wxTEST_DIALOG(Click(frame->m_programButton),
                      ExpectDialog<ScreenProgrammerDialog>([&](ScreenProgrammerDialog& dialog) {
                          image = dialog.GetImage();
                          range = dialog.GetGauge()->GetRange();
                          return wxID_OK;
                      }));
        EXPECT_EQ(image, expected) << triggers;
        // The gauge has ten steps for each byte: 130 for 13 bytes, 1270 for 127.
        EXPECT_EQ(range, 10 * static_cast<int>(expected.size())) << triggers;
        // Programming does not count as saving; the window still has unsaved changes.
        EXPECT_TRUE(frame->IsModified());
    }
    EXPECT_EQ(frame->m_memoryGauge->GetValue(), 127);
}

// A program made in the window, sent with Program and Start, read back off
// the screen by the light sensor.
TEST_F(ScreenProgrammerFromTheMainWindowTest, SendsTheProgramMadeInTheWindow)
{
    TriggerRTC* trigger = frame->m_triggerColumn->AppendTrigger(0, 0xFE);
    frame->SortTriggers();
    MoveFocusTo(trigger->m_timeText);
    // ChangeValue sends no text event, so the focus is put into the field before and moved away
    // after, as when a user types a time and leaves the field. The duration below is entered the
    // same way.
    trigger->m_timeText->ChangeValue("18:30:00");
    MoveFocusTo(frame->m_programButton);
    Click(trigger->m_addIntervalButton);
    Interval* row = trigger->m_intervals.back();
    Click(row->m_stateButton);
    MoveFocusTo(row->m_durationText);
    row->m_durationText->ChangeValue("90 s");
    MoveFocusTo(frame->m_programButton);
    // 7 + 6 bytes for one trigger with one interval; the 130 steps expected of the dialog's gauge
    // below rest on this.
    ASSERT_EQ(frame->m_memoryGauge->GetValue(), 13);
    std::vector<uint8_t> expected;
    frame->BuildDeviceImage(expected);

    ObservedRun run;
    wxString button;
    int gauge = 0, range = 0;
    wxTEST_DIALOG(Click(frame->m_programButton),
                  ExpectDialog<ScreenProgrammerDialog>([&](ScreenProgrammerDialog& dialog) {
                      dialog.Move(0, 0);
                      // The callback runs in place of the modal loop, so the dialog has to be
                      // shown here for its panel to have pixels to read.
                      dialog.Show();
                      // Either phase will do: a value means that the panel can be read off the
                      // screen.
                      WaitFor([&] { return ReadPhaseFromScreen(*dialog.GetPanel()).has_value(); });
                      run = StartAndObserve(dialog, std::chrono::seconds(60));
                      // Read while the dialog is still there, and checked once it has closed.
                      button = dialog.GetStartStopButton()->GetLabel();
                      gauge = dialog.GetGauge()->GetValue();
                      range = dialog.GetGauge()->GetRange();
                      dialog.Hide();
                      return wxID_OK;
                  }));
    EXPECT_EQ(button, "Start");
    EXPECT_EQ(range, 130);
    // On a machine too busy to keep the cells' times the run is right to end
    // "Failed", and only then; a run that ends "Done" was read right.
    ASSERT_TRUE(EndedDoneOrFailedWhenLate(run));
    // A run excused for lateness may have stopped partway, so neither a full gauge nor a whole
    // image can be asked of it; the button and the range are checked above for both endings.
    if (!run.EndedDone())
        return;
    EXPECT_EQ(gauge, 130);
    EXPECT_EQ(DecodeBytes(run.swaps), std::optional(expected)) << DescribeStrayCells(run.swaps);
}
