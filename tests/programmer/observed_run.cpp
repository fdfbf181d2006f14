// Starting and watching runs of the screen programmer.
#include "tests/programmer/observed_run.h"

#include <cmath>
#include <sstream>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/stattext.h>

#include "programmer/screen_programmer.h"
#include "programmer/screen_programmer_dialog.h"
#include "tests/programmer/light_sensor.h"
#include "tests/support/gui_test.h"

namespace {

constexpr int kMostRestarts = 3;

// A run that ended "Done" but that the sensor could not read, because every
// cell it got wrong fell in a sampling gap longer than the late limit: the
// sensor itself was held up, so the observation is void, not the run. A cell
// off by more while the sensor looked on is a fault and fails the test.
bool SensorLostSight(const ObservedRun& run, const std::vector<uint8_t>& image)
{
    if (!run.EndedDone() || DecodeBytes(run.swaps) == image)
        return false;
    bool lost = false;
    for (const SensedCell& cell : MeasureCells(run.swaps)) {
        if (std::fabs(cell.ms - cell.nominalMs) <= kLateSwapLimitMs)
            continue;
        if (cell.uncertaintyMs <= kLateSwapLimitMs)
            return false;
        lost = true;
    }
    return lost;
}

}  // namespace

std::string DescribeStrayCells(const std::vector<SensedSwap>& swaps)
{
    std::ostringstream text;
    const std::vector<SensedCell> cells = MeasureCells(swaps);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (std::fabs(cells[i].ms - cells[i].nominalMs) > kLateSwapLimitMs)
            text << "cell " << i << ": " << cells[i].ms << " ms for " << cells[i].nominalMs
                 << " ms, sensor uncertainty " << cells[i].uncertaintyMs << " ms\n";
    }
    return text.str();
}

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
    while ((runs.back().EndedFailed() || SensorLostSight(runs.back(), dialog.GetImage())) &&
           runs.size() <= kMostRestarts)
        runs.push_back(StartAndObserve(dialog, timeoutPerRun));
    return runs;
}
