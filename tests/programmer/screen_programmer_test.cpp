// The flash panel and the screen programmer dialog on a real display, with
// a light sensor reading the transmission off the screen.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/panel.h>
#include <wx/stattext.h>

#include "programmer/device_image.h"
#include "programmer/screen_programmer.h"
#include "programmer/screen_programmer_dialog.h"
#include "programmer/transmission_schedule.h"
#include "tests/programmer/light_sensor.h"
#include "tests/support/gui_test.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// The image of the smallest program the Program command sends: one trigger
// with one interval.
std::vector<uint8_t> SmallestProgramImage()
{
    Program program{{8 * 3600 * 1000, 0xFE, {{true, 90'000}}}};
    std::vector<uint8_t> image;
    EncodeDeviceImage(program, image);
    return image;
}

// Nominal length of a transmission, with room for a slow, loaded machine.
milliseconds GenerousTimeFor(const std::vector<uint8_t>& image)
{
    return milliseconds(TransmissionLengthMs(image) * 2 + 5000);
}

wxString StatusOf(const ScreenProgrammerDialog& dialog)
{
    return dialog.GetStatus()->GetLabel();
}

// Waits until the panel is on the screen and painted.
void WaitUntilPainted(const ScreenProgrammer& panel)
{
    ASSERT_TRUE(WaitFor([&] { return panel.IsShownOnScreen(); }));
    ASSERT_TRUE(WaitFor([&] { return ReadPhaseFromScreen(panel).has_value(); }));
}

// ---------------------------------------------------------------- panel

class ScreenProgrammerPanelTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        frame = new wxFrame(nullptr, wxID_ANY, "Flash panel", wxPoint(0, 0), wxSize(400, 200));
        // A frame stretches a lone child over its client area; the holder
        // lets the panel keep the width the test gives it.
        auto* holder = new wxPanel(frame);
        panel = new ScreenProgrammer(holder);
        panel->SetSize(0, 0, kWidth, kHeight);
        frame->Show();
        WaitUntilPainted(*panel);
    }

    static constexpr int kWidth = 300;
    static constexpr int kHeight = 80;
    wxFrame* frame = nullptr;
    ScreenProgrammer* panel = nullptr;
};

// What Draw leaves in the middle row of a 300-pixel panel drawn onto a
// canvas that was filled with a colour the panel never uses.
std::vector<wxColour> DrawnRow(ScreenProgrammer& panel)
{
    const wxColour unpainted(255, 0, 0);
    wxBitmap canvas(panel.GetClientSize());
    wxMemoryDC dc(canvas);
    dc.SetBackground(wxBrush(unpainted));
    dc.Clear();
    panel.Draw(dc);
    dc.SelectObject(wxNullBitmap);
    const wxImage image = canvas.ConvertToImage();
    std::vector<wxColour> row;
    const int y = image.GetHeight() / 2;
    for (int x = 0; x < image.GetWidth(); ++x)
        row.emplace_back(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    return row;
}

TEST_F(ScreenProgrammerPanelTest, DrawsTwoHalvesWithAnUnpaintedDividerInEitherPhase)
{
    const wxColour black(0, 0, 0), white(255, 255, 255), unpainted(255, 0, 0);
    struct Case {
        bool inverted;
        wxColour left, right;
    };
    for (const Case& c : {Case{false, black, white}, Case{true, white, black}}) {
        if (panel->IsInverted() != c.inverted)
            panel->Toggle();
        const std::vector<wxColour> row = DrawnRow(*panel);
        ASSERT_EQ(row.size(), 300u);
        // Columns 0 and 146 carry the rectangle's outline, 153 the other's;
        // the right rectangle runs past the edge, so 299 is its inside.
        for (size_t x = 0; x <= 146; ++x)
            EXPECT_NE(row[x], unpainted) << "inverted " << c.inverted << ", column " << x;
        for (size_t x = 1; x <= 145; ++x)
            EXPECT_EQ(row[x], c.left) << "inverted " << c.inverted << ", column " << x;
        for (size_t x = 147; x <= 152; ++x)
            EXPECT_EQ(row[x], unpainted) << "inverted " << c.inverted << ", column " << x;
        EXPECT_NE(row[153], unpainted) << "inverted " << c.inverted;
        for (size_t x = 154; x < 300; ++x)
            EXPECT_EQ(row[x], c.right) << "inverted " << c.inverted << ", column " << x;
    }
}

TEST_F(ScreenProgrammerPanelTest, PhaseChangesReachTheScreenAtOnce)
{
    // A new panel is idle: black on the left, white on the right.
    EXPECT_FALSE(panel->IsInverted());
    EXPECT_EQ(ReadPhaseFromScreen(*panel), std::optional<bool>(false));

    // No yielding in between: the colours must be there when a change returns.
    panel->Toggle();
    EXPECT_TRUE(panel->IsInverted());
    EXPECT_EQ(ReadPhaseFromScreen(*panel), std::optional<bool>(true));
    panel->Toggle();
    EXPECT_FALSE(panel->IsInverted());
    EXPECT_EQ(ReadPhaseFromScreen(*panel), std::optional<bool>(false));

    panel->Toggle();
    panel->Reset();
    EXPECT_FALSE(panel->IsInverted());
    EXPECT_EQ(ReadPhaseFromScreen(*panel), std::optional<bool>(false));
    panel->Reset();
    EXPECT_FALSE(panel->IsInverted());
    EXPECT_EQ(ReadPhaseFromScreen(*panel), std::optional<bool>(false));
}

TEST_F(ScreenProgrammerPanelTest, RepaintsItsPhaseWhenExposed)
{
    panel->Toggle();
    panel->Refresh();
    Yield();
    EXPECT_EQ(ReadPhaseFromScreen(*panel), std::optional<bool>(true));
}

// ---------------------------------------------------------------- decoder

std::vector<SensedSwap> SwapsOf(const std::vector<uint8_t>& image, double stretch)
{
    std::vector<SensedSwap> swaps;
    auto when = std::chrono::steady_clock::time_point();
    bool inverted = false;
    std::vector<TransmissionCell> cells = ScheduleCells(image);
    cells.push_back({false, 0});
    for (const TransmissionCell& cell : cells) {
        if (cell.inverted != inverted) {
            inverted = cell.inverted;
            swaps.push_back({when, inverted});
        }
        when += std::chrono::microseconds(static_cast<int64_t>(cell.holdMs * 1000 * stretch));
    }
    return swaps;
}

TEST(LightSensorDecoder, ReadsBytesFromCellLengthsWithinTheThreshold)
{
    const std::vector<uint8_t> image{0x57, 0x00, 0xFF, 0xA5, 0x3C};
    for (double stretch : {1.0, 0.8, 1.2}) {
        EXPECT_EQ(DecodeBytes(SwapsOf(image, stretch)), std::optional(image)) << stretch;
        for (const SensedCell& cell : MeasureCells(SwapsOf(image, 1.0)))
            EXPECT_DOUBLE_EQ(cell.ms, cell.nominalMs);
    }
    std::vector<SensedSwap> cut = SwapsOf(image, 1.0);
    cut.pop_back();
    EXPECT_EQ(DecodeBytes(cut), std::nullopt);
}

// ---------------------------------------------------------------- dialog

class ScreenProgrammerDialogTest : public GuiTest {
protected:
    // A dialog shown without a modal loop, so the test can drive it.
    std::unique_ptr<ScreenProgrammerDialog> OpenDialog(const std::vector<uint8_t>& image)
    {
        auto dialog = std::make_unique<ScreenProgrammerDialog>(nullptr);
        dialog->SetImage(image);
        dialog->Move(0, 0);
        dialog->Show();
        WaitUntilPainted(*dialog->GetPanel());
        return dialog;
    }

    // Presses Start or Stop and lets the dialog answer.
    void Press(ScreenProgrammerDialog& dialog)
    {
        Click(dialog.GetStartStopButton());
        Yield();
    }
};

TEST_F(ScreenProgrammerDialogTest, OpensReadyWithTheLayoutAndTexts)
{
    const std::vector<uint8_t> image = SmallestProgramImage();
    ASSERT_EQ(image.size(), 13u);
    auto dialog = OpenDialog(image);

    EXPECT_EQ(dialog->GetTitle(), "Tavlin - Screen Programmer");
    EXPECT_EQ(dialog->GetMinSize(), wxSize(300, 200));
    EXPECT_EQ(StatusOf(*dialog), "Ready to program");
    const wxFont font = dialog->GetStatus()->GetFont();
    EXPECT_EQ(font.GetPointSize(), 14);
    EXPECT_EQ(font.GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(font.GetStyle(), wxFONTSTYLE_NORMAL);
    EXPECT_FALSE(font.GetUnderlined());
    EXPECT_EQ(dialog->GetGauge()->GetRange(), 130);
    EXPECT_EQ(dialog->GetGauge()->GetValue(), 0);
    EXPECT_EQ(dialog->GetStartStopButton()->GetId(), 0);
    EXPECT_EQ(dialog->GetStartStopButton()->GetLabel(), "Start");
    auto* exitButton = dynamic_cast<wxButton*>(dialog->FindWindow(wxID_OK));
    ASSERT_NE(exitButton, nullptr);
    EXPECT_EQ(exitButton->GetLabel(), "Exit");
    // The panel takes the height the other controls leave.
    EXPECT_GT(dialog->GetPanel()->GetSize().y, dialog->GetGauge()->GetSize().y);
    EXPECT_FALSE(dialog->GetPanel()->IsInverted());
    EXPECT_EQ(dialog->GetImage(), image);
}

TEST_F(ScreenProgrammerDialogTest, SendsTheWholeImageThroughTheScreen)
{
    const std::vector<uint8_t> image = SmallestProgramImage();
    auto dialog = OpenDialog(image);

    // On a machine busy with other work the X server itself may wake tens of
    // milliseconds late and misplace one swap; a second run that decodes
    // right shows the transmission is right, while a real fault fails both.
    std::optional<std::vector<uint8_t>> decoded;
    for (int attempt = 0; attempt < 2 && decoded != image; ++attempt) {
        LightSensor sensor(*dialog->GetPanel());
        std::vector<wxString> statuses{StatusOf(*dialog)};
        Press(*dialog);
        EXPECT_EQ(dialog->GetStartStopButton()->GetLabel(), "Stop");
        const bool done = WaitFor(
            [&] {
                if (StatusOf(*dialog) != statuses.back())
                    statuses.push_back(StatusOf(*dialog));
                return StatusOf(*dialog) == "Programming...Done";
            },
            GenerousTimeFor(image));
        ASSERT_TRUE(done) << StatusOf(*dialog);

        EXPECT_EQ(statuses, (std::vector<wxString>{statuses.front(), "Starting in...3",
                                                   "Starting in...2", "Starting in...1",
                                                   "Programming...", "Programming...Done"}));
        EXPECT_EQ(dialog->GetStartStopButton()->GetLabel(), "Start");
        EXPECT_EQ(dialog->GetGauge()->GetValue(), 130);
        EXPECT_FALSE(dialog->GetPanel()->IsInverted());
        // The last swap is on the screen before Done is posted; the sensor
        // only needs a sample period to see it.
        WaitFor([&] { return sensor.SwapCount() >= image.size() * kCellsPerByte; });
        decoded = DecodeBytes(sensor.Swaps());
    }
    EXPECT_EQ(decoded, std::optional(image));
}

TEST_F(ScreenProgrammerDialogTest, StopDuringTheCountdownNeverLeavesTheIdlePhase)
{
    auto dialog = OpenDialog({0x57});
    LightSensor sensor(*dialog->GetPanel());
    Press(*dialog);
    ASSERT_TRUE(WaitFor([&] { return StatusOf(*dialog) == "Starting in...2"; }));
    Press(*dialog);
    EXPECT_EQ(StatusOf(*dialog), "Programming...Stopped");
    EXPECT_EQ(dialog->GetStartStopButton()->GetLabel(), "Start");

    // Past the moment the first byte would have begun, nothing has changed.
    WaitFor([] { return false; }, milliseconds(2500));
    EXPECT_EQ(StatusOf(*dialog), "Programming...Stopped");
    EXPECT_EQ(dialog->GetGauge()->GetValue(), 0);
    EXPECT_EQ(sensor.SwapCount(), 0u);
}

TEST_F(ScreenProgrammerDialogTest, StopWhileSendingKeepsTheGaugeAndStartBeginsAfresh)
{
    const std::vector<uint8_t> image{0x57, 0xFF, 0x00, 0xA5};
    auto dialog = OpenDialog(image);
    Press(*dialog);
    ASSERT_TRUE(WaitFor([&] { return dialog->GetGauge()->GetValue() >= 15; },
                        GenerousTimeFor(image)));
    Press(*dialog);
    const int stoppedAt = dialog->GetGauge()->GetValue();
    EXPECT_EQ(StatusOf(*dialog), "Programming...Stopped");
    EXPECT_EQ(dialog->GetStartStopButton()->GetLabel(), "Start");
    EXPECT_TRUE(WaitFor([&] { return ReadPhaseFromScreen(*dialog->GetPanel()) == false; }));
    EXPECT_FALSE(dialog->GetPanel()->IsInverted());
    WaitFor([] { return false; }, milliseconds(300));
    EXPECT_EQ(dialog->GetGauge()->GetValue(), stoppedAt);
    EXPECT_EQ(StatusOf(*dialog), "Programming...Stopped");

    Press(*dialog);
    EXPECT_EQ(dialog->GetStartStopButton()->GetLabel(), "Stop");
    EXPECT_TRUE(WaitFor([&] { return StatusOf(*dialog) == "Starting in...3"; }));
    EXPECT_EQ(dialog->GetGauge()->GetValue(), 0);
}

// A Start within one hold of a Stop must not let the interrupted run go on:
// the timer would get the image's tail under a fresh countdown.
TEST_F(ScreenProgrammerDialogTest, StopThenStartAtOnceSendsTheWholeImageAgain)
{
    const std::vector<uint8_t> image{0x57, 0x0F};
    auto dialog = OpenDialog(image);
    Press(*dialog);
    ASSERT_TRUE(WaitFor([&] { return dialog->GetGauge()->GetValue() >= 13; },
                        GenerousTimeFor(image)));
    Click(dialog->GetStartStopButton());
    Click(dialog->GetStartStopButton());
    EXPECT_EQ(dialog->GetStartStopButton()->GetLabel(), "Stop");
    ASSERT_TRUE(WaitFor([&] { return StatusOf(*dialog) == "Starting in...3"; }));
    EXPECT_EQ(dialog->GetGauge()->GetValue(), 0);

    // The sensor starts in the countdown, with the panel idle again.
    ASSERT_TRUE(WaitFor([&] { return ReadPhaseFromScreen(*dialog->GetPanel()) == false; }));
    LightSensor sensor(*dialog->GetPanel());
    ASSERT_TRUE(WaitFor([&] { return StatusOf(*dialog) == "Programming...Done"; },
                        GenerousTimeFor(image)));
    EXPECT_EQ(dialog->GetGauge()->GetValue(), 20);
    ASSERT_TRUE(WaitFor([&] { return sensor.SwapCount() >= image.size() * kCellsPerByte; }));
    EXPECT_EQ(DecodeBytes(sensor.Swaps()), std::optional(image));
}

// Closing must return to the main window in any state, at any moment: in
// the middle of the worker's wait for a swap to be drawn as well.
TEST_F(ScreenProgrammerDialogTest, ClosingDuringARunNeverHangs)
{
    using Clock = std::chrono::steady_clock;
    Clock::duration longestClose{};
    for (int round = 0; round < 50; ++round) {
        auto dialog = OpenDialog({0x57});
        if (round % 5 != 0)
            Press(*dialog);
        // Spread the closes over the first moments of the countdown.
        WaitFor([] { return false; }, milliseconds(round % 7 * 3));
        const auto closing = Clock::now();
        dialog.reset();
        longestClose = std::max(longestClose, Clock::now() - closing);
    }
    for (int round = 0; round < 3; ++round) {
        auto dialog = OpenDialog({0xFF});
        Press(*dialog);
        ASSERT_TRUE(WaitFor([&] { return dialog->GetGauge()->GetValue() >= 2 + round * 3; },
                            seconds(10)));
        const auto closing = Clock::now();
        dialog.reset();
        longestClose = std::max(longestClose, Clock::now() - closing);
    }
    // About one hold at most; far more only on a badly stalled machine.
    EXPECT_LT(longestClose, seconds(5));
}

TEST_F(ScreenProgrammerDialogTest, ExitDuringAModalRunReturnsToTheCaller)
{
    ScreenProgrammerDialog* shown = nullptr;
    int result = 0;
    {
        auto dialog = std::make_unique<ScreenProgrammerDialog>(nullptr);
        dialog->SetImage({0x57, 0xFF});
        wxTEST_DIALOG(result = dialog->ShowModal(),
                      ExpectDialog<ScreenProgrammerDialog>([&](ScreenProgrammerDialog& d) {
                          shown = &d;
                          d.Show();
                          Press(d);
                          EXPECT_TRUE(WaitFor([&] { return StatusOf(d) == "Programming..."; },
                                              seconds(10)));
                          return wxID_OK;
                      }));
        EXPECT_EQ(shown, dialog.get());
    }
    EXPECT_EQ(result, wxID_OK);
}

}  // namespace
