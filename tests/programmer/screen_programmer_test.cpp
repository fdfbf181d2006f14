// The flash panel and the screen programmer dialog on a real display, with
// a light sensor reading the transmission off the screen.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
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
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include "programmer/device_image.h"
#include "programmer/screen_programmer.h"
#include "programmer/screen_programmer_dialog.h"
#include "programmer/transmission_schedule.h"
#include "tests/programmer/close_box.h"
#include "tests/programmer/light_sensor.h"
#include "tests/programmer/observed_run.h"
#include "tests/support/gui_test.h"
#include "tests/support/screen_grab.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

double Milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

// The image of the smallest program the Program command sends: one trigger
// with one interval.
std::vector<uint8_t> SmallestProgramImage()
{
    Program program{{8 * 3600 * 1000, 0xFE, {{true, 90'000}}}};
    std::vector<uint8_t> image;
    EncodeDeviceImage(program, image);
    return image;
}

// An image of fifteen bytes: one trigger with two intervals.
std::vector<uint8_t> FifteenByteImage()
{
    Program program{{8 * 3600 * 1000, 0xFE, {{true, 90'000}, {false, 30'000}}}};
    std::vector<uint8_t> image;
    EncodeDeviceImage(program, image);
    return image;
}

// The tests' own displays have Xvfb's Present clock. Registered with
// TAVLIN_TEST_FRAME_CLOCK=none, the tests' dialogs show their worker none,
// as on a display where no frame clock answers.
bool ScreenHasFrameClock()
{
    const char* clock = std::getenv("TAVLIN_TEST_FRAME_CLOCK");
    return clock == nullptr || std::string(clock) != "none";
}

// A dialog whose worker finds a frame clock only where the test's screen is
// to have one.
class TestDialog : public ScreenProgrammerDialog {
public:
    TestDialog() : ScreenProgrammerDialog(nullptr) {}
    ~TestDialog() override { EndWorker(); }

protected:
    FrameClock* FrameClockForRun() override
    {
        return ScreenHasFrameClock() ? ScreenProgrammerDialog::FrameClockForRun() : nullptr;
    }
};

// A dialog that reports one swap of its next run as held up: the swap is
// drawn as usual, but the worker learns that it reached the screen that long
// after its deadline, as when a stalled desktop holds up the X server. Every
// other swap is reported on time, so how the run ends follows from the
// hold-up alone, whatever the machine does meanwhile.
class DialogWithAHeldUpSwap : public TestDialog {
public:
    ~DialogWithAHeldUpSwap() override { EndWorker(); }

    // Before Start: the swap of the run, counted from 1, and its hold-up.
    void HoldUpSwap(int swap, std::chrono::microseconds holdUp)
    {
        m_swaps = 0;
        m_frameTimed = 0;
        m_deadlineTimed = 0;
        m_heldSwap = swap;
        m_holdUpUs = static_cast<int>(holdUp.count());
        m_heldUp = false;
    }
    bool HeldUp() const { return m_heldUp; }
    // How many of the run's cell swaps were due in a frame of the screen's
    // clock, and how many only at a deadline.
    int FrameTimedSwaps() const { return m_frameTimed; }
    int DeadlineTimedSwaps() const { return m_deadlineTimed; }

protected:
    std::optional<Clock::time_point> ShowSwap(bool reset, const SwapTarget& target) override
    {
        const std::optional<Clock::time_point> shown = TestDialog::ShowSwap(reset, target);
        if (reset)
            return shown;
        ++(target.frame ? m_frameTimed : m_deadlineTimed);
        if (!shown || ++m_swaps != m_heldSwap)
            return shown ? std::optional(target.deadline) : shown;
        m_heldUp = true;
        return target.deadline + std::chrono::microseconds(m_holdUpUs.load());
    }

private:
    // Set by the test thread, read by the worker.
    std::atomic<int> m_swaps{0};
    std::atomic<int> m_heldSwap{0};
    std::atomic<int> m_holdUpUs{0};
    std::atomic<bool> m_heldUp{false};
    std::atomic<int> m_frameTimed{0};
    std::atomic<int> m_deadlineTimed{0};
};

// Nominal length of a transmission, with room for a slow, loaded machine.
milliseconds GenerousTimeFor(const std::vector<uint8_t>& image)
{
    return milliseconds(TransmissionLengthMs(image) * 2 + 5000);
}

wxString StatusOf(const ScreenProgrammerDialog& dialog)
{
    return dialog.GetStatus()->GetLabel();
}

// Waits until the panel is on the screen and painted: until the screen
// shows the panel's own phase, not merely some phase. On a busy machine the
// window of the test before, which may have shown the other phase in the
// same place, can still be on the screen for a moment.
void WaitUntilPainted(const ScreenProgrammer& panel)
{
    ASSERT_TRUE(WaitFor([&] { return panel.IsShownOnScreen(); }));
    ASSERT_TRUE(WaitFor([&] { return ReadPhaseFromScreen(panel) == panel.IsInverted(); }));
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
        // Columns 0 and 146 carry the rectangle's outline, 153 and 299 the
        // other's: the right rectangle ends at the panel's edge.
        for (std::size_t x = 0; x <= 146; ++x)
            EXPECT_NE(row[x], unpainted) << "inverted " << c.inverted << ", column " << x;
        for (std::size_t x = 1; x <= 145; ++x)
            EXPECT_EQ(row[x], c.left) << "inverted " << c.inverted << ", column " << x;
        for (std::size_t x = 147; x <= 152; ++x)
            EXPECT_EQ(row[x], unpainted) << "inverted " << c.inverted << ", column " << x;
        EXPECT_NE(row[153], unpainted) << "inverted " << c.inverted;
        for (std::size_t x = 154; x <= 298; ++x)
            EXPECT_EQ(row[x], c.right) << "inverted " << c.inverted << ", column " << x;
        // The outlines are the default pen's, black.
        for (std::size_t x : {0u, 146u, 153u, 299u})
            EXPECT_EQ(row[x], black) << "inverted " << c.inverted << ", column " << x;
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

// ---------------------------------------------------------------- dialog

class ScreenProgrammerDialogTest : public GuiTest {
protected:
    // A dialog shown without a modal loop, so the test can drive it.
    std::unique_ptr<ScreenProgrammerDialog> OpenDialog(const std::vector<uint8_t>& image)
    {
        return Opened<ScreenProgrammerDialog>(std::make_unique<TestDialog>(), image);
    }

    template <class Dialog>
    std::unique_ptr<Dialog> Opened(std::unique_ptr<Dialog> dialog, const std::vector<uint8_t>& image)
    {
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
    // At least 300 x 200, more where the controls with the panel's least
    // size need it (see ScreenProgrammerPanelSizeTest).
    EXPECT_GE(dialog->GetMinSize().x, 300);
    EXPECT_GE(dialog->GetMinSize().y, 200);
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

// Every swap of a run that ends "Done" reached the screen within the late
// limit of its deadline, so the cells add up without drift: holds taken as
// sleeps one after the other would be off by far more over 150 cells.
TEST_F(ScreenProgrammerDialogTest, SendsTheWholeImageOnTimeThroughTheScreen)
{
    const std::vector<uint8_t> image = FifteenByteImage();
    auto dialog = OpenDialog(image);

    const ObservedRun run = StartAndObserve(*dialog, GenerousTimeFor(image));
    // Late where the machine could not keep time, and only there: the run
    // was right to end "Failed", and has nothing more to show.
    ASSERT_TRUE(EndedDoneOrFailedWhenLate(run));
    if (!run.EndedDone())
        return;
    EXPECT_EQ(run.statuses,
              (std::vector<wxString>{run.statuses.front(), "Starting in...3", "Starting in...2",
                                     "Starting in...1", "Programming...", "Programming...Done"}));
    EXPECT_EQ(dialog->GetStartStopButton()->GetLabel(), "Start");
    EXPECT_EQ(dialog->GetGauge()->GetValue(), 150);
    EXPECT_FALSE(dialog->GetPanel()->IsInverted());
    EXPECT_EQ(DecodeBytes(run.swaps), std::optional(image)) << DescribeStrayCells(run.swaps);

    ASSERT_FALSE(run.swaps.empty());
    // Three countdown steps, then the first byte's gap cell, without a swap.
    const double toFirstSwap = Milliseconds(run.swaps.front().when - run.pressed);
    EXPECT_NEAR(toFirstSwap, kCountdownSteps * kCountdownStepMs + kGapCellMs, 50.0);
    const double firstToLast = Milliseconds(run.swaps.back().when - run.swaps.front().when);
    const std::vector<TransmissionCell> cells = ScheduleCells(image);
    uint64_t holdsAfterFirstGap = 0;
    for (std::size_t cell = 1; cell < cells.size(); ++cell)
        holdsAfterFirstGap += cells[cell].holdMs;
    EXPECT_NEAR(firstToLast, static_cast<double>(holdsAfterFirstGap), 20.0);
}

// The worker's swaps change the colours inside the two halves and nothing
// else: the outlines the paint handler draws stay black, the divider keeps
// the dialog's background, and nothing is drawn past the panel's edge.
TEST_F(ScreenProgrammerDialogTest, SwapsLeaveTheOutlinesAndTheDividerAsPainted)
{
    auto dialog = OpenDialog({0x57});
    ScreenProgrammer& panel = *dialog->GetPanel();
    // The dialog grows around its controls once the window manager's frame
    // is known and its texts have the desktop's style: the panel keeps its
    // size once the dialog's has held still a while.
    wxSize last = panel.GetSize();
    auto since = std::chrono::steady_clock::now();
    EXPECT_TRUE(WaitFor([&] {
        if (panel.GetSize() != last) {
            last = panel.GetSize();
            since = std::chrono::steady_clock::now();
        }
        return std::chrono::steady_clock::now() - since > milliseconds(400);
    })) << "the panel's size never held still";
    const wxImage idle = GrabFromScreen(&panel);
    ASSERT_TRUE(idle.IsOk());
    Press(*dialog);
    // The start cell, the first inverted one, lasts 50 ms.
    ASSERT_TRUE(WaitFor([&] { return ReadPhaseFromScreen(panel) == true; },
                        GenerousTimeFor({0x57})));
    const wxImage inverted = GrabFromScreen(&panel);
    ASSERT_TRUE(inverted.IsOk());
    ASSERT_EQ(ReadPhaseFromScreen(panel), std::optional<bool>(true)) << "the grab took too long";
    ASSERT_EQ(idle.GetSize(), inverted.GetSize());

    // Columns in the toolkit's units; at a screen scale (GDK_SCALE) each
    // is that many of the screen's pixels, and every one of them is read.
    const int scale = static_cast<int>(panel.GetContentScaleFactor());
    ASSERT_EQ(idle.GetWidth(), panel.GetClientSize().x * scale);
    const int width = panel.GetClientSize().x;
    const int y = idle.GetHeight() / 2;
    const int middle = width / 2;
    const auto at = [y, scale](const wxImage& image, int x) {
        std::string colours;
        for (int pixel = x * scale; pixel < (x + 1) * scale; ++pixel)
            colours += wxColour(image.GetRed(pixel, y), image.GetGreen(pixel, y),
                                image.GetBlue(pixel, y))
                           .GetAsString(wxC2S_HTML_SYNTAX)
                           .ToStdString();
        return colours;
    };
    const auto all = [scale](const char* colour) {
        std::string colours;
        for (int pixel = 0; pixel < scale; ++pixel)
            colours += colour;
        return colours;
    };
    const char* const black = "#000000";
    const char* const white = "#FFFFFF";
    // Outlines: both edges of each half.
    for (int x : {0, middle - 4, middle + 3, width - 1}) {
        EXPECT_EQ(at(idle, x), all(black)) << "idle, column " << x;
        EXPECT_EQ(at(inverted, x), all(black)) << "inverted, column " << x;
    }
    // The divider, as the toolkit painted the background.
    for (int x = middle - 3; x < middle + 3; ++x)
        EXPECT_EQ(at(inverted, x), at(idle, x)) << "column " << x;
    // Inside, the colours swapped.
    for (int x : {1, middle - 5}) {
        EXPECT_EQ(at(idle, x), all(black)) << "idle, column " << x;
        EXPECT_EQ(at(inverted, x), all(white)) << "inverted, column " << x;
    }
    for (int x : {middle + 4, width - 2}) {
        EXPECT_EQ(at(idle, x), all(white)) << "idle, column " << x;
        EXPECT_EQ(at(inverted, x), all(black)) << "inverted, column " << x;
    }
}

// Whether a late swap ends the run, proved without the machine's own
// timing: one swap of a one-byte image is reported held up. The timer reads
// a cell of 75 ms or more as a 1, and a screen refresh may add 16.7 ms, so
// a swap up to 8 ms late is safe and one later is not. The byte's ten swaps
// open its cells 1 to 9, and the tenth takes the panel back to idle,
// ending the last cell.
TEST_F(ScreenProgrammerDialogTest, HeldUpSwapsEndTheRunDoneOrFailedByHowLate)
{
    struct Case {
        const char* what;
        int swap;
        int holdUpUs;
        bool done;
    };
    // A frame of Xvfb's 60 Hz clock lasts 16,666 us: a swap shown one frame
    // after the frame it was due in.
    constexpr int kOneFrameLateUs = 16'666;
    const Case cases[] = {
        {"a swap in the middle on time", 5, 0, true},
        {"a swap in the middle 4 ms late", 5, 4'000, true},
        {"a swap in the middle 12 ms late", 5, 12'000, false},
        {"a swap in the middle 30 ms late", 5, 30'000, false},
        {"the last swap, back to idle, 4 ms late", 10, 4'000, true},
        {"the last swap, back to idle, 12 ms late", 10, 12'000, false},
        {"a swap in the middle shown one frame late", 5, kOneFrameLateUs, false},
        {"the first swap shown one frame late", 1, kOneFrameLateUs, false},
        {"the last swap shown one frame late", 10, kOneFrameLateUs, false},
    };
    const std::vector<uint8_t> image{0x57};
    auto dialog = Opened(std::make_unique<DialogWithAHeldUpSwap>(), image);
    for (const Case& c : cases) {
        dialog->HoldUpSwap(c.swap, std::chrono::microseconds(c.holdUpUs));
        std::vector<wxString> statuses{StatusOf(*dialog)};
        Press(*dialog);
        const bool ended = WaitFor(
            [&] {
                if (StatusOf(*dialog) != statuses.back())
                    statuses.push_back(StatusOf(*dialog));
                // The end the run before showed stays until the countdown.
                return statuses.size() > 1 && (statuses.back() == "Programming...Done" ||
                                               statuses.back() == "Programming...Failed");
            },
            GenerousTimeFor(image));
        ASSERT_TRUE(ended) << c.what << ": " << statuses.back();
        EXPECT_TRUE(dialog->HeldUp()) << c.what;
        // Every swap up to the held one, or all ten, went through the
        // screen's frame clock where the display has one.
        const int swaps = c.done ? 10 : c.swap;
        if (ScreenHasFrameClock())
            EXPECT_EQ(dialog->FrameTimedSwaps(), swaps) << c.what;
        else
            EXPECT_EQ(dialog->DeadlineTimedSwaps(), swaps) << c.what;
        // Every run, after a failed one too, sends the image from the
        // countdown.
        ASSERT_GE(statuses.size(), 2u) << c.what;
        EXPECT_EQ(statuses[1], "Starting in...3") << c.what;
        EXPECT_EQ(statuses.back(), c.done ? "Programming...Done" : "Programming...Failed")
            << c.what;
        EXPECT_EQ(std::count(statuses.begin() + 1, statuses.end(), "Programming...Done"),
                  c.done ? 1 : 0)
            << c.what;
        EXPECT_EQ(dialog->GetStartStopButton()->GetLabel(), "Start") << c.what;
        // A failed run stops at the late swap: the gauge shows the cells
        // begun before it, and the panel is idle again.
        EXPECT_EQ(dialog->GetGauge()->GetValue(), c.done ? 10 : std::min(c.swap, 10)) << c.what;
        EXPECT_FALSE(dialog->GetPanel()->IsInverted()) << c.what;
        EXPECT_TRUE(WaitFor([&] { return ReadPhaseFromScreen(*dialog->GetPanel()) == false; }))
            << c.what;
    }
    // Nothing of a failed run arrives after its end.
    WaitFor([] { return false; }, milliseconds(300));
    EXPECT_EQ(StatusOf(*dialog), "Programming...Failed");
    EXPECT_EQ(dialog->GetGauge()->GetValue(), 10);
}

// Once the last cell has begun the image has gone out whole: a Stop then,
// or a click in the moment before "Done" shows, neither hides the success
// nor starts a new run.
TEST_F(ScreenProgrammerDialogTest, StopInTheLastCellEndsDone)
{
    const std::vector<uint8_t> image{0x57, 0x81};
    auto dialog = OpenDialog(image);
    std::optional<ObservedRun> run;
    {
        run.emplace();
        run->statuses.push_back(StatusOf(*dialog));
        LightSensor sensor(*dialog->GetPanel());
        ASSERT_TRUE(sensor.Watching());
        Press(*dialog);
        // The gauge fills as the last cell begins; bit 7 of 0x81 is a 1, so
        // the cell lasts 100 ms.
        ASSERT_TRUE(WaitFor([&] { return dialog->GetGauge()->GetValue() == 20 ||
                                         StatusOf(*dialog) == "Programming...Failed"; },
                            GenerousTimeFor(image)));
        if (StatusOf(*dialog) != "Programming...Failed") {
            Press(*dialog);
            EXPECT_NE(StatusOf(*dialog), "Programming...Stopped");
            EXPECT_NE(StatusOf(*dialog), "Starting in...3");
            ASSERT_TRUE(WaitFor([&] { return StatusOf(*dialog) != "Programming..."; }));
        }
        run->statuses.push_back(StatusOf(*dialog));
        WaitFor([] { return false; }, milliseconds(20));
        run->swaps = sensor.Swaps();
        run->stalls = sensor.Stalls();
    }
    // On a machine too busy to keep the cells' times the run is right to end
    // "Failed" before its last cell, and only then.
    ASSERT_TRUE(EndedDoneOrFailedWhenLate(*run));
    if (!run->EndedDone())
        return;
    EXPECT_EQ(dialog->GetStartStopButton()->GetLabel(), "Start");
    EXPECT_EQ(DecodeBytes(run->swaps), std::optional(image)) << DescribeStrayCells(run->swaps);
    WaitFor([] { return false; }, milliseconds(300));
    EXPECT_EQ(StatusOf(*dialog), "Programming...Done");
}

TEST_F(ScreenProgrammerDialogTest, StopDuringTheCountdownNeverLeavesTheIdlePhase)
{
    auto dialog = OpenDialog({0x57});
    LightSensor sensor(*dialog->GetPanel());
    ASSERT_TRUE(sensor.Watching());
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

// A sizer that counts how often it is measured: placed in a window's sizer,
// it is measured whenever that sizer is, and takes no room. (A sizer with
// nothing shown in it would be passed over.)
class MeasureCounter : public wxBoxSizer {
public:
    explicit MeasureCounter(int& count) : wxBoxSizer(wxVERTICAL), m_count(count)
    {
        AddSpacer(0);
    }
    wxSize CalcMin() override
    {
        ++m_count;
        return wxBoxSizer::CalcMin();
    }

private:
    int& m_count;
};

// While a run goes on, the worker's statuses, the gauge and the time left
// change and the worker holds its deadlines: none of these changes makes the
// dialog measure or lay out its controls anew, which would take the GUI
// thread from the swaps it draws. Its sizer is not measured, no size event
// reaches the dialog or a control of it, and each status shows whole in the
// room the dialog had from the start.
TEST_F(ScreenProgrammerDialogTest, ARunMeasuresNothingAndShowsEachStatusWhole)
{
    int sizeEvents = 0;
    int measurements = 0;
    std::vector<wxString> notWhole;
    const std::vector<uint8_t> image = SmallestProgramImage();
    auto dialog = OpenDialog(image);
    ASSERT_NO_FATAL_FAILURE(WaitUntilSizedForControls(*dialog));
    dialog->GetSizer()->Add(new MeasureCounter(measurements));
    std::vector<wxWindow*> watched{dialog.get()};
    for (wxWindow* child : dialog->GetChildren())
        watched.push_back(child);
    for (wxWindow* window : watched)
        window->Bind(wxEVT_SIZE, [&sizeEvents](wxSizeEvent& event) {
            ++sizeEvents;
            event.Skip();
        });
    wxStaticText* status = dialog->GetStatus();
    const auto noteIfCut = [&] {
        const wxString text = status->GetLabel();
        if (status->GetTextExtent(text).x > status->GetClientSize().x &&
            (notWhole.empty() || notWhole.back() != text))
            notWhole.push_back(text);
    };

    // The countdown's statuses, then sending with its gauge and the time
    // left, once a second; then Stop. Measuring is counted from the second
    // step of the countdown on: the dialog fits itself once more a quarter
    // second after its sizes have held still on the screen, and the first
    // step takes a second.
    Press(*dialog);
    ASSERT_TRUE(WaitFor([&] { return StatusOf(*dialog) == "Starting in...2"; }));
    measurements = 0;
    ASSERT_TRUE(WaitFor(
        [&] {
            noteIfCut();
            return dialog->GetGauge()->GetValue() >= 5;
        },
        GenerousTimeFor(image)));
    EXPECT_EQ(StatusOf(*dialog), "Programming...");
    Press(*dialog);
    EXPECT_EQ(StatusOf(*dialog), "Programming...Stopped");
    noteIfCut();
    Yield();

    EXPECT_EQ(measurements, 0);
    EXPECT_EQ(sizeEvents, 0);
    EXPECT_EQ(notWhole, std::vector<wxString>{});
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
    // The time line no longer counts down: it tells the whole run's length
    // again, 3 s of countdown, four bytes of 500 ms and 17 one bits of 50 ms
    // more, 5.85 s.
    EXPECT_EQ(dialog->GetTimeLine()->GetLabel(), "Takes about 6 s");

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
    const auto failed = [&] { return StatusOf(*dialog) == "Programming...Failed"; };
    // On a machine too busy to keep the cells' times a run is right to end
    // "Failed", and only then; such a run has nothing more to show.
    {
        ObservedRun first;
        first.statuses.push_back(StatusOf(*dialog));
        LightSensor witness(*dialog->GetPanel());
        ASSERT_TRUE(witness.Watching());
        Press(*dialog);
        ASSERT_TRUE(WaitFor([&] { return dialog->GetGauge()->GetValue() >= 13 || failed(); },
                            GenerousTimeFor(image)));
        first.statuses.push_back(StatusOf(*dialog));
        if (failed()) {
            WaitFor([] { return false; }, milliseconds(20));
            first.swaps = witness.Swaps();
            first.stalls = witness.Stalls();
            ASSERT_TRUE(EndedDoneOrFailedWhenLate(first));
            return;
        }
    }
    Click(dialog->GetStartStopButton());
    Click(dialog->GetStartStopButton());
    EXPECT_EQ(dialog->GetStartStopButton()->GetLabel(), "Stop");
    ASSERT_TRUE(WaitFor([&] { return StatusOf(*dialog) == "Starting in...3"; }));
    EXPECT_EQ(dialog->GetGauge()->GetValue(), 0);

    // The sensor starts in the countdown, with the panel idle again.
    ASSERT_TRUE(WaitFor([&] { return ReadPhaseFromScreen(*dialog->GetPanel()) == false; }));
    ObservedRun run;
    {
        LightSensor sensor(*dialog->GetPanel());
        ASSERT_TRUE(sensor.Watching());
        run.statuses = {"Starting in...3"};
        ASSERT_TRUE(WaitFor([&] { return StatusOf(*dialog) == "Programming...Done" || failed(); },
                            GenerousTimeFor(image)));
        run.statuses.push_back(StatusOf(*dialog));
        WaitFor([] { return false; }, milliseconds(20));
        run.swaps = sensor.Swaps();
        run.stalls = sensor.Stalls();
    }
    ASSERT_TRUE(EndedDoneOrFailedWhenLate(run));
    if (!run.EndedDone())
        return;
    EXPECT_EQ(dialog->GetGauge()->GetValue(), 20);
    EXPECT_EQ(DecodeBytes(run.swaps), std::optional(image)) << DescribeStrayCells(run.swaps);
}

// Closing must return to the main window in any state, at any moment: in
// the middle of the worker's wait for a swap to be drawn as well.
TEST_F(ScreenProgrammerDialogTest, ClosingDuringARunNeverHangs)
{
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
        // A run that a busy machine ends "Failed" is closed where it ended.
        ASSERT_TRUE(WaitFor([&] { return dialog->GetGauge()->GetValue() >= 2 + round * 3 ||
                                         StatusOf(*dialog) == "Programming...Failed"; },
                            seconds(10)));
        const auto closing = Clock::now();
        dialog.reset();
        longestClose = std::max(longestClose, Clock::now() - closing);
    }
    // About one hold at most; far more only on a badly stalled machine.
    EXPECT_LT(longestClose, seconds(5));
}

// Escape and the close box end the dialog's real modal loop, which the
// worker's swaps share; leaving must not wait for the run.
TEST_F(ScreenProgrammerDialogTest, EscapeAndTheCloseBoxEndAModalRunWithinOneHold)
{
    enum class Way { Escape, CloseBox };
    for (Way way : {Way::Escape, Way::CloseBox}) {
        const char* name = way == Way::Escape ? "Escape" : "close box";
        Clock::time_point asked{};
        int result = 0;
        {
            ScreenProgrammerDialog dialog(nullptr);
            const RealModalLoop modal(dialog);
            dialog.SetImage({0x57, 0xFF, 0xFF});
            dialog.Move(0, 0);
            const Clock::time_point opened = Clock::now();
            bool started = false;
            wxTimer driver;
            driver.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
                if (!started && dialog.GetPanel()->IsShownOnScreen() &&
                    ReadPhaseFromScreen(*dialog.GetPanel()).has_value()) {
                    started = true;
                    Click(dialog.GetStartStopButton());
                } else if (asked == Clock::time_point() && dialog.GetGauge()->GetValue() >= 5) {
                    asked = Clock::now();
                    if (way == Way::Escape) {
                        // The key as the toolkit hands it to the dialog
                        // before any control sees it. The first stops the
                        // run as Stop does and leaves the dialog open to say
                        // so; the second closes it.
                        const auto pressEscape = [&dialog] {
                            wxKeyEvent escape(wxEVT_CHAR_HOOK);
                            escape.m_keyCode = WXK_ESCAPE;
                            escape.SetEventObject(&dialog);
                            dialog.GetEventHandler()->ProcessEvent(escape);
                        };
                        pressEscape();
                        EXPECT_TRUE(dialog.IsModal()) << "the first Escape closed the dialog";
                        EXPECT_EQ(StatusOf(dialog), "Programming...Stopped");
                        asked = Clock::now();
                        pressEscape();
                    } else {
                        EXPECT_TRUE(PressCloseBox(dialog)) << name;
                    }
                } else if (Clock::now() - opened > seconds(20)) {
                    ADD_FAILURE() << name << " never ended the modal loop";
                    dialog.EndModal(wxID_CANCEL);
                }
            });
            driver.Start(2);
            result = dialog.ShowModal();
            driver.Stop();
            ASSERT_NE(asked, Clock::time_point()) << name;
        }
        const auto took = Clock::now() - asked;
        EXPECT_EQ(result, wxID_OK) << name;
        EXPECT_LT(took, milliseconds(kOneBitMs)) << name << " took " << Milliseconds(took) << " ms";
    }
}

}  // namespace

// Before Start the dialog tells how long a run takes: the countdown and every
// hold of the schedule, in whole seconds rounded up. During the run the time
// left counts down, at most once a second; at the end the total is back.
TEST_F(ScreenProgrammerDialogTest, TellsHowLongARunTakesAndHowLongIsLeft)
{
    const std::vector<uint8_t> image = FifteenByteImage();
    uint64_t scheduleMs = kCountdownSteps * kCountdownStepMs;
    for (const TransmissionCell& cell : ScheduleCells(image))
        scheduleMs += cell.holdMs;
    ASSERT_LT(scheduleMs, 60'000u);
    const uint64_t totalSeconds = (scheduleMs + 999) / 1000;
    const wxString total = wxString::Format("Takes about %d s", static_cast<int>(totalSeconds));

    auto dialog = OpenDialog(image);
    wxStaticText* line = dialog->GetTimeLine();
    EXPECT_EQ(line->GetLabel(), total);
    EXPECT_TRUE(line->IsShownOnScreen());

    struct Shown {
        long seconds;
        Clock::time_point when;
    };
    std::vector<Shown> left;
    Press(*dialog);
    const Clock::time_point giveUp = Clock::now() + GenerousTimeFor(image);
    while (dialog->GetStartStopButton()->GetLabel() == "Stop" && Clock::now() < giveUp) {
        const wxString text = line->GetLabel();
        long seconds = -1;
        ASSERT_TRUE(text.StartsWith("About ") && text.EndsWith(" s left") &&
                    text.Mid(6).BeforeFirst(' ').ToLong(&seconds))
            << text;
        if (left.empty() || left.back().seconds != seconds)
            left.push_back({seconds, Clock::now()});
        Yield();
        std::this_thread::sleep_for(milliseconds(5));
    }
    const wxString status = StatusOf(*dialog);
    ASSERT_TRUE(status == "Programming...Done" || status == "Programming...Failed") << status;
    EXPECT_EQ(line->GetLabel(), total);

    // A run fails at the earliest at its first swap, after the countdown's
    // three seconds: the time left has been shown at least three times.
    ASSERT_GE(left.size(), 3u);
    EXPECT_EQ(left.front().seconds, static_cast<long>(totalSeconds));
    for (size_t i = 1; i < left.size(); ++i) {
        EXPECT_LT(left[i].seconds, left[i - 1].seconds) << i;
        // The dialog changes it a second apart at the earliest; this loop
        // may notice the earlier change a little late.
        EXPECT_GE(Milliseconds(left[i].when - left[i - 1].when), 900.0) << i;
    }
    // A run that went all the way counted down to its last second or two.
    if (status == "Programming...Done") {
        EXPECT_GE(left.size(), totalSeconds / 2);
        EXPECT_LE(left.back().seconds, 2);
    }
}
