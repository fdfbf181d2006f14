// The transmission timed by the screen's own frames, on Xvfb's Present
// clock at the rate the test is registered for (TAVLIN_TEST_SCREEN_FPS, 60
// unless told), read back by the light sensor.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Before X11's headers, whose None macro its own names would meet.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <atk/atk.h>
#include <gtk/gtk.h>
#include <sys/types.h>
#include <wx/button.h>
#include <wx/stattext.h>

#include "programmer/device_image.h"
#include "programmer/screen_programmer.h"
#include "programmer/screen_programmer_dialog.h"
#include "programmer/transmission_schedule.h"
#include "tests/programmer/light_level.h"
#include "tests/programmer/light_sensor.h"
#include "tests/programmer/observed_run.h"
#include "tests/support/gui_test.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

int ScreenFps()
{
    const char* fps = std::getenv("TAVLIN_TEST_SCREEN_FPS");
    return fps == nullptr ? 60 : std::atoi(fps);
}

bool ScreenHasFrameClock()
{
    const char* clock = std::getenv("TAVLIN_TEST_FRAME_CLOCK");
    return clock == nullptr || std::string(clock) != "none";
}

// Xvfb's frame lasts a whole number of microseconds: 1,000,000 / fps.
double FrameMs()
{
    return static_cast<double>(1'000'000 / ScreenFps()) / 1000.0;
}

// The frames of a short cell at each rate the tests run at: the whole
// number nearest 50 ms, a half rounded up.
int ShortCellFramesAt(int fps)
{
    switch (fps) {
    case 50: return 3;
    case 60: return 3;
    case 75: return 4;
    case 144: return 7;
    default: return 0;
    }
}

// An image of fifteen bytes: one trigger with two intervals.
std::vector<uint8_t> FifteenByteImage()
{
    Program program{{8 * 3600 * 1000, 0xFE, {{true, 90'000}, {false, 30'000}}}};
    std::vector<uint8_t> image;
    EncodeDeviceImage(program, image);
    return image;
}

milliseconds GenerousTimeFor(const std::vector<uint8_t>& image)
{
    return milliseconds(TransmissionLengthMs(image) * 2 + 5000);
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A dialog that notes the frame each cell swap of a run was due in, and
// how long after its frame began the clock saw it on the screen.
class FrameNotingDialog : public ScreenProgrammerDialog {
public:
    FrameNotingDialog() : ScreenProgrammerDialog(nullptr) {}
    ~FrameNotingDialog() override { EndWorker(); }

    struct Noted {
        std::optional<uint64_t> frame;
        double lateMs;
    };
    std::vector<Noted> Swaps()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_swaps;
    }

protected:
    std::optional<Clock::time_point> ShowSwap(bool reset, const SwapTarget& target) override
    {
        const std::optional<Clock::time_point> shown = ScreenProgrammerDialog::ShowSwap(reset, target);
        if (!reset && shown) {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_swaps.push_back(
                {target.frame,
                 std::chrono::duration<double, std::milli>(*shown - target.deadline).count()});
        }
        return shown;
    }

private:
    std::mutex m_mutex;
    std::vector<Noted> m_swaps;
};

class ScreenProgrammerFramesTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        if (!ScreenHasFrameClock())
            GTEST_SKIP() << "this display has no frame clock";
    }

    std::unique_ptr<ScreenProgrammerDialog> OpenDialog(const std::vector<uint8_t>& image)
    {
        auto dialog = std::make_unique<ScreenProgrammerDialog>(nullptr);
        dialog->SetImage(image);
        dialog->Move(0, 0);
        dialog->Show();
        ScreenProgrammer& panel = *dialog->GetPanel();
        EXPECT_TRUE(WaitFor([&] { return panel.IsShownOnScreen(); }));
        EXPECT_TRUE(WaitFor([&] { return ReadPhaseFromScreen(panel) == false; }));
        return dialog;
    }
};

// Every cell the sensor sees lasts a whole number of the screen's frames,
// within Xvfb's timer (its vblanks fire on a millisecond timer, up to a
// millisecond early or late): short cells n frames, 1 bits 2n, so the
// timer's 1 : 2 is exact at every rate, and the image reads back whole.
TEST_F(ScreenProgrammerFramesTest, CellsLastWholeFramesOfTheScreensClock)
{
    const int fps = ScreenFps();
    const int n = ShortCellFramesAt(fps);
    ASSERT_NE(n, 0) << "no expected frame count for " << fps << " fps";
    const double frame = FrameMs();
    const std::vector<uint8_t> image = FifteenByteImage();
    auto dialog = std::make_unique<FrameNotingDialog>();
    dialog->SetImage(image);
    dialog->Move(0, 0);
    dialog->Show();
    ASSERT_TRUE(WaitFor([&] { return dialog->GetPanel()->IsShownOnScreen(); }));
    ASSERT_TRUE(WaitFor([&] { return ReadPhaseFromScreen(*dialog->GetPanel()) == false; }));

    const ObservedRun run = StartAndObserve(*dialog, GenerousTimeFor(image));
    // Each swap was due in the frame that makes its cell whole frames long:
    // after the first, n frames later for a short cell, 2n for a 1 bit.
    // So much is the worker's own doing, whatever the machine does.
    const std::vector<FrameNotingDialog::Noted> noted = dialog->Swaps();
    std::vector<uint64_t> framesApart, expectedApart;
    std::string lateSwaps;
    for (std::size_t swap = 0; swap < noted.size(); ++swap) {
        ASSERT_TRUE(noted[swap].frame) << "swap " << swap << " was not due in a frame";
        if (swap > 0)
            framesApart.push_back(*noted[swap].frame - *noted[swap - 1].frame);
        if (noted[swap].lateMs > kLateSwapLimitMs)
            lateSwaps += " swap " + std::to_string(swap) + " shown " +
                         std::to_string(noted[swap].lateMs) + " ms after its frame;";
    }
    const std::vector<TransmissionCell> cells = ScheduleCells(image);
    for (std::size_t cell = 1; cell < cells.size() && expectedApart.size() < framesApart.size();
         ++cell)
        expectedApart.push_back(static_cast<uint64_t>(cells[cell].holdMs == kOneBitMs ? 2 * n : n));
    EXPECT_EQ(framesApart, expectedApart) << fps << " fps";

    // Shown in their frames, the image reads back whole. Where the screen's
    // clock itself saw a swap shown late, as when a busy machine holds up
    // the X server, the run is right to end "Failed".
    if (run.EndedFailed() && !lateSwaps.empty()) {
        std::printf("the run ended Failed, as the frame clock saw:%s\n", lateSwaps.c_str());
    } else {
        ASSERT_TRUE(EndedDoneOrFailedWhenLate(run));
    }
    if (run.EndedDone()) {
        // Every cell but the first gap opened by a swap, and the last closed.
        EXPECT_EQ(noted.size(), cells.size()) << "not every cell swapped";
        EXPECT_EQ(DecodeBytes(run.swaps), std::optional(image)) << DescribeStrayCells(run.swaps);
    }

    // How whole the sensor saw the frames, a figure of Xvfb's timer, which
    // fires up to a millisecond early or late, more on a busy machine.
    std::vector<double> shortCells, oneCells;
    int offFrames = 0;
    double worstOff = 0.0;
    for (const SensedCell& cell : MeasureCells(run.swaps)) {
        const double off = std::fabs(cell.ms - std::round(cell.ms / frame) * frame);
        offFrames += off > 2.5;
        worstOff = std::max(worstOff, off);
        (cell.nominalMs == kOneBitMs ? oneCells : shortCells).push_back(cell.ms);
    }
    std::printf("%d fps: %d of %zu cells more than 2.5 ms off whole frames of %.3f ms, the "
                "worst %.1f ms; medians %.2f and %.2f ms\n",
                fps, offFrames, shortCells.size() + oneCells.size(), frame, worstOff,
                Median(shortCells), Median(oneCells));

    // Screen readers learn what timed it, at the rate the clock measured.
    auto* widget = static_cast<GtkWidget*>(dialog->GetPanel()->GetHandle());
    ASSERT_NE(widget, nullptr);
    AtkObject* accessible = gtk_widget_get_accessible(widget);
    ASSERT_NE(accessible, nullptr);
    const char* description = atk_object_get_description(accessible);
    EXPECT_STREQ(description,
                 ("Timed by the screen's " + std::to_string(fps) + " Hz frames").c_str());
}

// The panel's phase on the screen, read through a connection kept open, so
// that the test can follow every swap as it comes.
class PhaseWatcher {
public:
    explicit PhaseWatcher(const ScreenProgrammer& panel) : m_display(XOpenDisplay(nullptr))
    {
        const wxSize size = panel.GetClientSize();
        m_left = panel.ClientToScreen(wxPoint(size.x / 4, size.y / 2));
        m_right = panel.ClientToScreen(wxPoint(size.x * 3 / 4, size.y / 2));
    }
    ~PhaseWatcher()
    {
        if (m_display != nullptr)
            XCloseDisplay(m_display);
    }
    PhaseWatcher(const PhaseWatcher&) = delete;
    PhaseWatcher& operator=(const PhaseWatcher&) = delete;

    std::optional<bool> Phase()
    {
        if (m_display == nullptr)
            return std::nullopt;
        XImage* image = XGetImage(m_display, DefaultRootWindow(m_display), m_left.x, m_left.y,
                                  static_cast<unsigned>(m_right.x - m_left.x + 1), 1, AllPlanes,
                                  ZPixmap);
        if (image == nullptr)
            return std::nullopt;
        const std::optional<bool> left = IsLight(XGetPixel(image, 0, 0));
        const std::optional<bool> right = IsLight(XGetPixel(image, m_right.x - m_left.x, 0));
        XDestroyImage(image);
        if (left && right && *left != *right)
            return left;
        return std::nullopt;
    }

private:
    Display* m_display;
    wxPoint m_left, m_right;
};

// A skipped frame: the X server held up for 30 ms over a swap's frame, as a
// busy compositor holds up the screen. The swap is shown late, the clock
// tells so, and the run ends "Failed", never "Done".
TEST_F(ScreenProgrammerFramesTest, AServerHeldUpOverASwapEndsTheRunFailed)
{
    const char* serverPid = std::getenv("TAVLIN_TEST_XSERVER_PID");
    ASSERT_NE(serverPid, nullptr) << "run on tests/support/on_own_display.sh";
    const pid_t server = static_cast<pid_t>(std::atoi(serverPid));
    ASSERT_GT(server, 0);
    const std::vector<uint8_t> image{0x57, 0x00, 0xFF};
    auto dialog = OpenDialog(image);
    PhaseWatcher watcher(*dialog->GetPanel());

    Click(dialog->GetStartStopButton());
    // The first swap of the second byte opens its start cell, which lasts
    // n frames, about 50 ms; the hold covers the swap that ends it.
    constexpr int kSwapBeforeTheHold = 11;
    int swaps = 0;
    bool shown = false;
    const Clock::time_point giveUp = Clock::now() + GenerousTimeFor(image);
    while (swaps < kSwapBeforeTheHold && Clock::now() < giveUp) {
        const std::optional<bool> phase = watcher.Phase();
        if (phase && *phase != shown) {
            shown = *phase;
            ++swaps;
        }
    }
    ASSERT_EQ(swaps, kSwapBeforeTheHold);
    std::this_thread::sleep_for(milliseconds(35));
    ASSERT_EQ(kill(server, SIGSTOP), 0);
    std::this_thread::sleep_for(milliseconds(30));
    ASSERT_EQ(kill(server, SIGCONT), 0);

    std::vector<wxString> statuses{dialog->GetStatus()->GetLabel()};
    ASSERT_TRUE(WaitFor(
        [&] {
            const wxString status = dialog->GetStatus()->GetLabel();
            if (status != statuses.back())
                statuses.push_back(status);
            return status == "Programming...Done" || status == "Programming...Failed";
        },
        GenerousTimeFor(image)));
    EXPECT_EQ(statuses.back(), "Programming...Failed");
    EXPECT_TRUE(WaitFor([&] { return ReadPhaseFromScreen(*dialog->GetPanel()) == false; }));
}

}  // namespace
