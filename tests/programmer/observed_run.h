// Runs of the screen programmer driven by Start and watched from outside:
// the statuses the dialog showed and the swaps a light sensor read off the
// screen.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/string.h>

#include "tests/programmer/light_sensor.h"
#include "tests/programmer/light_signal.h"

class ScreenProgrammerDialog;

struct ObservedRun {
    std::chrono::steady_clock::time_point pressed;  // when Start was pressed
    std::vector<wxString> statuses;                 // from the one before Start
    std::vector<SensedSwap> swaps;
    // What the sensor's witnesses saw the machine do during the run.
    std::vector<MachineStall> stalls;

    bool EndedDone() const { return statuses.size() > 1 && statuses.back() == "Programming...Done"; }
    bool EndedFailed() const
    {
        return statuses.size() > 1 && statuses.back() == "Programming...Failed";
    }
};

// The cells more than the late limit off their nominal length, each with the
// sensor's uncertainty, to tell a misplaced swap from a sensor that was
// itself held up.
std::string DescribeStrayCells(const std::vector<SensedSwap>& swaps);

// Presses Start on a shown, idle dialog and follows the run until it ends
// "Done" or "Failed", or the timeout passes.
ObservedRun StartAndObserve(ScreenProgrammerDialog& dialog, std::chrono::milliseconds timeout);

// What the sensor's witnesses saw the machine do during the run, for the
// message of a failed check: a run that ended "Failed" with no stall beside
// it is the editor's fault, or a busy machine's.
std::string DescribeStalls(const ObservedRun& run);

// What the run's light sensor saw of a lateness that makes "Failed" its
// right end (light_sensor.h).
std::string WitnessedLateness(const ObservedRun& run);

// A run ended "Done", or "Failed" where WitnessedLateness says why, which
// it prints: the test of a run goes on to what the run showed. A run that
// ended "Failed" with nothing seen late, or did not end, fails the check.
testing::AssertionResult EndedDoneOrFailedWhenLate(const ObservedRun& run);
