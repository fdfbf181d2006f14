// Starting and watching runs of the screen programmer.
#include "tests/programmer/observed_run.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/stattext.h>

#include "programmer/screen_programmer.h"
#include "programmer/screen_programmer_dialog.h"
#include "tests/programmer/light_sensor.h"
#include "tests/support/gui_test.h"

namespace {

constexpr int kMostRestarts = 3;

}  // namespace

ObservedRun StartAndObserve(ScreenProgrammerDialog& dialog, std::chrono::milliseconds timeout)
{
    ObservedRun run;
    const auto status = [&dialog] { return dialog.GetStatus()->GetLabel(); };
    run.statuses.push_back(status());
    LightSensor sensor(*dialog.GetPanel());
    run.pressed = std::chrono::steady_clock::now();
    Click(dialog.GetStartStopButton());
    const bool ended = WaitFor(
        [&] {
            if (status() != run.statuses.back())
                run.statuses.push_back(status());
            return run.EndedDone() || run.EndedFailed();
        },
        timeout);
    EXPECT_TRUE(ended) << status();
    // Either end is posted after the panel is back to idle on the screen;
    // the sensor, sampling every quarter millisecond, needs a moment more.
    WaitFor([&] { return ReadPhaseFromScreen(*dialog.GetPanel()) == false; });
    WaitFor([] { return false; }, std::chrono::milliseconds(20));
    run.swaps = sensor.Swaps();
    return run;
}

std::vector<ObservedRun> SendUntilDone(ScreenProgrammerDialog& dialog,
                                       std::chrono::milliseconds timeoutPerRun)
{
    std::vector<ObservedRun> runs{StartAndObserve(dialog, timeoutPerRun)};
    while (runs.back().EndedFailed() && runs.size() <= kMostRestarts)
        runs.push_back(StartAndObserve(dialog, timeoutPerRun));
    return runs;
}
