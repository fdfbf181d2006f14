// The screen kept awake while the screen programmer sends: the X server's
// screensaver, read through its own extension, never comes on during a run
// and works again afterwards.
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

// Before X11's headers, whose None macro its own names would meet.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#include <wx/button.h>
#include <wx/stattext.h>

#include "programmer/device_image.h"
#include "programmer/screen_awake.h"
#include "programmer/screen_programmer.h"
#include "programmer/screen_programmer_dialog.h"
#include "programmer/transmission_schedule.h"
#include "tests/programmer/light_sensor.h"
#include "tests/programmer/observed_run.h"
#include "tests/support/gui_test.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// The test's own connection to the X server, through which it sets the
// screensaver's timeout as `xset s` does and reads its state.
class ScreenSaver {
public:
    ScreenSaver() : m_display(XOpenDisplay(nullptr)) {}
    ~ScreenSaver()
    {
        if (m_display == nullptr)
            return;
        // As the tests after this one expect the server: no screensaver.
        XSetScreenSaver(m_display, 0, 0, DefaultBlanking, DefaultExposures);
        XForceScreenSaver(m_display, ScreenSaverReset);
        XCloseDisplay(m_display);
    }
    ScreenSaver(const ScreenSaver&) = delete;
    ScreenSaver& operator=(const ScreenSaver&) = delete;

    bool Usable() const
    {
        int eventBase = 0, errorBase = 0;
        return m_display != nullptr &&
               XScreenSaverQueryExtension(m_display, &eventBase, &errorBase);
    }

    // `xset s SECONDS`, counted from now.
    void ComesOnAfter(seconds timeout)
    {
        XSetScreenSaver(m_display, static_cast<int>(timeout.count()), 600, DefaultBlanking,
                        DefaultExposures);
        XForceScreenSaver(m_display, ScreenSaverReset);
        XSync(m_display, False);
    }

    bool On()
    {
        XScreenSaverInfo* info = XScreenSaverAllocInfo();
        XScreenSaverQueryInfo(m_display, DefaultRootWindow(m_display), info);
        const bool on = info->state == ScreenSaverOn;
        XFree(info);
        return on;
    }

private:
    Display* m_display;
};

using ScreenKeptAwakeTest = GuiTest;

// Held, the screensaver stays off past its timeout; released, it comes on.
TEST_F(ScreenKeptAwakeTest, HoldsTheScreensaverOffUntilReleased)
{
    ScreenSaver saver;
    ASSERT_TRUE(saver.Usable());
    {
        const ScreenKeptAwake awake;
        EXPECT_TRUE(awake.Held());
        saver.ComesOnAfter(seconds(1));
        EXPECT_FALSE(WaitFor([&] { return saver.On(); }, milliseconds(2500)));
    }
    EXPECT_TRUE(WaitFor([&] { return saver.On(); }, milliseconds(2500)));
}

// The smallest full image: 127 bytes, ten triggers of four intervals.
std::vector<uint8_t> FullSizeImage()
{
    Program program;
    for (uint32_t trigger = 0; trigger < 10; ++trigger) {
        ProgramTrigger t{trigger * 3'600'000 + 61'000, static_cast<uint8_t>(0xFE), {}};
        for (uint32_t interval = 0; interval < 4; ++interval)
            t.intervals.push_back({interval % 2 == 0, 1'000 * (trigger * 4 + interval + 1)});
        program.push_back(t);
    }
    std::vector<uint8_t> image;
    EncodeDeviceImage(program, image);
    return image;
}

// A full-size run takes about 91 s without a key or a pointer move, longer
// than a screensaver set to a minute waits: it ends "Done", whole, and the
// screensaver never came on; once the dialog is closed it works again.
TEST_F(ScreenKeptAwakeTest, AFullSizeRunUnderAOneMinuteScreensaverEndsDone)
{
    const std::vector<uint8_t> image = FullSizeImage();
    ASSERT_EQ(image.size(), 127u);
    ScreenSaver saver;
    ASSERT_TRUE(saver.Usable());
    {
        ScreenProgrammerDialog dialog(nullptr);
        dialog.SetImage(image);
        dialog.Move(0, 0);
        dialog.Show();
        ASSERT_TRUE(WaitFor([&] { return dialog.GetPanel()->IsShownOnScreen(); }));
        ASSERT_TRUE(WaitFor([&] { return ReadPhaseFromScreen(*dialog.GetPanel()) == false; }));

        ObservedRun run;
        run.statuses.push_back(dialog.GetStatus()->GetLabel());
        LightSensor sensor(*dialog.GetPanel());
        ASSERT_TRUE(sensor.Watching());
        saver.ComesOnAfter(seconds(60));
        Click(dialog.GetStartStopButton());
        int timesOn = 0;
        const bool ended = WaitFor(
            [&] {
                if (saver.On())
                    ++timesOn;
                const wxString status = dialog.GetStatus()->GetLabel();
                if (status != run.statuses.back())
                    run.statuses.push_back(status);
                return run.EndedDone() || run.EndedFailed();
            },
            milliseconds(TransmissionLengthMs(image) + 30'000));
        ASSERT_TRUE(ended) << run.statuses.back();
        WaitFor([&] { return ReadPhaseFromScreen(*dialog.GetPanel()) == false; });
        WaitFor([] { return false; }, milliseconds(20));
        run.swaps = sensor.Swaps();
        run.stalls = sensor.Stalls();
        EXPECT_EQ(timesOn, 0);
        ASSERT_TRUE(run.EndedDone()) << run.statuses.back() << "; " << DescribeStalls(run);
        EXPECT_EQ(DecodeBytes(run.swaps), std::optional(image)) << DescribeStrayCells(run.swaps);
    }
    saver.ComesOnAfter(seconds(1));
    EXPECT_TRUE(WaitFor([&] { return saver.On(); }, milliseconds(2500)));
}

}  // namespace
