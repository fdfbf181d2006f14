// A run whose flash panel may not have been wholly on the screen ends
// "Programming...Failed" and says why, however briefly the panel was away:
// each way a desktop takes a panel from view, done to a run under way and
// watched by the light sensor from the screen's own pixels, beside a run
// left alone, which ends "Done" and reads back exactly.
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// Before X11's headers, whose None macro its own names would meet.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/gauge.h>
#include <wx/stattext.h>

#include "programmer/device_image.h"
#include "programmer/screen_programmer.h"
#include "programmer/screen_programmer_dialog.h"
#include "programmer/transmission_schedule.h"
#include "tests/programmer/light_sensor.h"
#include "tests/programmer/observed_run.h"
#include "tests/support/gui_test.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How long each way keeps the panel from view.
constexpr milliseconds kAway(1000);

// One trigger with two intervals: fifteen bytes, about ten seconds of cells.
std::vector<uint8_t> FifteenByteImage()
{
    Program program{{8 * 3600 * 1000, 0xFE, {{true, 90'000}, {false, 30'000}}}};
    std::vector<uint8_t> image;
    EncodeDeviceImage(program, image);
    return image;
}

wxString StatusOf(const ScreenProgrammerDialog& dialog)
{
    wxString status = dialog.GetStatus()->GetLabel();
    status.Replace("\n", " ");
    return status;
}

// Keeps the toolkit going for a while, as the dialog's run needs.
void Pass(milliseconds time)
{
    WaitFor([] { return false; }, time);
}

// The test's own connection to the X server, as another program on the
// desktop has one.
class OtherProgram {
public:
    OtherProgram() : m_display(XOpenDisplay(nullptr)) {}
    ~OtherProgram()
    {
        if (m_display != nullptr) {
            XForceScreenSaver(m_display, ScreenSaverReset);
            XCloseDisplay(m_display);
        }
    }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    // A plain window raised over the rectangle for a while, as a
    // notification pops up: the window manager leaves it where it is put.
    void CoverFor(const wxRect& rect, milliseconds time)
    {
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        attributes.background_pixel = 0x808080;
        const ::Window window = XCreateWindow(
            m_display, DefaultRootWindow(m_display), rect.x, rect.y,
            static_cast<unsigned>(rect.width), static_cast<unsigned>(rect.height), 0,
            CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel,
            &attributes);
        XMapRaised(m_display, window);
        XSync(m_display, False);
        Pass(time);
        XDestroyWindow(m_display, window);
        XSync(m_display, False);
    }

    // `xset s activate`, then `xset s reset`.
    void ScreenSaverFor(milliseconds time)
    {
        XForceScreenSaver(m_display, ScreenSaverActive);
        XSync(m_display, False);
        Pass(time);
        XForceScreenSaver(m_display, ScreenSaverReset);
        XSync(m_display, False);
    }

private:
    Display* m_display;
};

// What happens to the dialog once its first byte is going out.
struct HiddenCase {
    const char* name;
    std::function<void(ScreenProgrammerDialog&, OtherProgram&)> hide;
    const char* status;
};

std::ostream& operator<<(std::ostream& out, const HiddenCase& c)
{
    return out << c.name;
}

const HiddenCase kCases[] = {
    {"LeftAlone", [](ScreenProgrammerDialog&, OtherProgram&) {}, "Programming...Done"},
    {"WindowRaisedOverThePanel",
     [](ScreenProgrammerDialog& dialog, OtherProgram& other) {
         // Over the middle of the panel, where the sensor reads.
         const wxRect panel = dialog.GetPanel()->GetScreenRect();
         other.CoverFor(wxRect(panel.x + panel.width / 8, panel.y + panel.height / 4,
                               panel.width * 3 / 4, panel.height / 2),
                        kAway);
     },
     "Programming...Failed: the panel was covered"},
    {"DialogMinimised",
     [](ScreenProgrammerDialog& dialog, OtherProgram&) {
         dialog.Iconize(true);
         Pass(kAway);
         dialog.Iconize(false);
     },
     "Programming...Failed: the dialog was minimised"},
    {"ScreenSaverOn",
     [](ScreenProgrammerDialog&, OtherProgram& other) { other.ScreenSaverFor(kAway); },
     "Programming...Failed: the screensaver came on"},
    {"DialogMovedHalfOffTheScreen",
     [](ScreenProgrammerDialog& dialog, OtherProgram&) {
         const wxRect screen = wxDisplay(0u).GetGeometry();
         const wxPoint was = dialog.GetPosition();
         dialog.Move(screen.GetRight() - dialog.GetSize().x / 2, was.y);
         Pass(kAway);
         dialog.Move(was);
     },
     "Programming...Failed: the panel was off the screen"},
};

class ScreenProgrammerHiddenPanelTest : public GuiTest,
                                        public testing::WithParamInterface<HiddenCase> {};

}  // namespace

TEST_P(ScreenProgrammerHiddenPanelTest, EndsFailedWithWhyOrDoneAndExact)
{
    const HiddenCase& c = GetParam();
    const std::vector<uint8_t> image = FifteenByteImage();
    ScreenProgrammerDialog dialog(nullptr);
    dialog.SetImage(image);
    dialog.Move(100, 100);
    dialog.Show();
    ASSERT_TRUE(WaitFor([&] { return dialog.IsShownOnScreen(); }));
    ASSERT_NO_FATAL_FAILURE(WaitUntilSizedForControls(dialog));
    ScreenProgrammer& panel = *dialog.GetPanel();
    ASSERT_TRUE(WaitFor([&] { return ReadPhaseFromScreen(panel) == false; }))
        << "the panel never showed its idle phase";

    OtherProgram other;
    ObservedRun run;
    const milliseconds timeout(TransmissionLengthMs(image) * 2 + 5000);
    {
        LightSensor sensor(panel);
        ASSERT_TRUE(sensor.Watching());
        run.statuses.push_back(StatusOf(dialog));
        run.pressed = Clock::now();
        Click(dialog.GetStartStopButton());
        const auto ended = [&] {
            if (StatusOf(dialog) != run.statuses.back())
                run.statuses.push_back(StatusOf(dialog));
            return run.statuses.size() > 1 && (run.EndedDone() || run.EndedFailed() ||
                                                run.statuses.back().StartsWith("Programming...Failed:"));
        };
        // Taken from view once the first byte is going out, whatever the
        // gauge showed before.
        ASSERT_TRUE(WaitFor(
            [&] {
                ended();
                return StatusOf(dialog) == "Programming..." && dialog.GetGauge()->GetValue() >= 10;
            },
            timeout))
            << StatusOf(dialog);
        c.hide(dialog, other);
        ASSERT_TRUE(WaitFor(ended, timeout)) << c.name << ": " << StatusOf(dialog);
        WaitFor([&] { return ReadPhaseFromScreen(panel) == false; });
        Pass(milliseconds(20));
        run.swaps = sensor.Swaps();
        run.stalls = sensor.Stalls();
    }
    const std::optional<std::vector<uint8_t>> received = DecodeBytes(run.swaps);
    std::printf("%s: %s, %zu swaps seen, %s\n", c.name, StatusOf(dialog).utf8_str().data(),
                run.swaps.size(), received == image ? "the image read back" : "not the image");
    // A run that a starved machine ended late says "Programming...Failed"
    // alone; the stalls its witnesses saw are told beside it.
    EXPECT_EQ(StatusOf(dialog), c.status) << DescribeStalls(run);
    EXPECT_EQ(dialog.GetStartStopButton()->GetLabel(), "Start");
    EXPECT_TRUE(dialog.GetStartStopButton()->IsEnabled());
    EXPECT_FALSE(panel.IsInverted());
    if (std::string(c.status) == "Programming...Done")
        EXPECT_EQ(received, std::optional(image)) << DescribeStrayCells(run.swaps);
    else
        EXPECT_LT(dialog.GetGauge()->GetValue(), dialog.GetGauge()->GetRange())
            << "the run went on to its end";
}

INSTANTIATE_TEST_SUITE_P(ScreenProgrammerWays, ScreenProgrammerHiddenPanelTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<HiddenCase>& info) {
                             return std::string(info.param.name);
                         });
