// Starting and watching runs of the screen programmer.
#include "tests/programmer/observed_run.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/stattext.h>

#include "programmer/screen_programmer.h"
#include "programmer/screen_programmer_dialog.h"
#include "tests/programmer/light_sensor.h"
#include "tests/support/gui_test.h"

namespace {

// The timer allows a swap 8 ms late; a stall of the machine longer than that
// makes a swap later, whatever the editor does.
constexpr double kLateLimitMs = 8.0;

}  // namespace

// Nothing is added for a cell within 8 ms of its nominal length either way, so the result can be
// streamed into any failure message. The limit itself still passes: for a nominal 100 ms, 108 ms
// is left out and 109 ms or 91 ms is told.
std::string DescribeStrayCells(const std::vector<SensedSwap>& swaps)
{
    std::ostringstream text;
    const std::vector<SensedCell> cells = MeasureCells(swaps);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (std::fabs(cells[i].ms - cells[i].nominalMs) > kLateLimitMs)
            text << "cell " << i << ": " << cells[i].ms << " ms for " << cells[i].nominalMs
                 << " ms, sensor uncertainty " << cells[i].uncertaintyMs << " ms\n";
    }
    return text.str();
}

ObservedRun StartAndObserve(ScreenProgrammerDialog& dialog, std::chrono::milliseconds timeout)
{
    ObservedRun run;
    const auto status = [&dialog] { return dialog.GetStatus()->GetLabel(); };
    // The status before Start goes in first because the wait below calls back() on the list, and
    // because EndedDone and EndedFailed want more than one entry: a "Done" left by an earlier run
    // is not taken for the end of this one.
    run.statuses.push_back(status());
    LightSensor sensor(*dialog.GetPanel());
    // Not an ASSERT, which GoogleTest allows only in functions returning void.
    EXPECT_TRUE(sensor.Watching());
    run.pressed = std::chrono::steady_clock::now();
    Click(dialog.GetStartStopButton());
    const bool ended = WaitFor(
        [&] {
            // Only changes are kept, so a status that comes and goes between two calls of this
            // predicate is not recorded.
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
    run.stalls = sensor.Stalls();
    return run;
}

std::string DescribeStalls(const ObservedRun& run)
{
    std::ostringstream text;
    // The 4 ms is spelled out here; it has to follow MachineStallWatch::kShortestKeptMs.
    text << run.stalls.size() << " stalls of the machine of 4 ms or more during the run:";
    for (const MachineStall& stall : run.stalls)
        text << " " << stall.ms << " ms (processor " << stall.processor << ")";
    return text.str();
}

std::string WitnessedLateness(const ObservedRun& run)
{
    return WitnessedLateness(run.swaps, run.stalls);
}

testing::AssertionResult EndedDoneOrFailedWhenLate(const ObservedRun& run)
{
    if (run.EndedDone())
        return testing::AssertionSuccess();
    if (!run.EndedFailed())
        return testing::AssertionFailure() << "the run never ended: " << run.statuses.back();
    const std::string late = WitnessedLateness(run);
    if (late.empty())
        return testing::AssertionFailure()
               << "the run ended Failed, but nothing was seen late; " << DescribeStalls(run)
               << "; " << run.swaps.size() << " swaps seen\n"
               << DescribeStrayCells(run.swaps);
    // GoogleTest shows no message for a success, so the excuse is printed here.
    std::printf("the run ended Failed, as it had to:%s\n", late.c_str());
    return testing::AssertionSuccess();
}
