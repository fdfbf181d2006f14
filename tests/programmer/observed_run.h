// Runs of the screen programmer driven by Start and watched from outside:
// the statuses the dialog showed and the swaps a light sensor read off the
// screen.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include <wx/string.h>

#include "tests/programmer/light_signal.h"

class ScreenProgrammerDialog;

struct ObservedRun {
    std::chrono::steady_clock::time_point pressed;  // when Start was pressed
    std::vector<wxString> statuses;                 // from the one before Start
    std::vector<SensedSwap> swaps;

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

// Runs until one ends "Done". Starts again only after a run that the dialog
// itself ended "Failed" (a disturbance it detected), or one the sensor could
// not see because it was held up itself, at most three times; never after a
// run that claimed success and was seen to be wrong.
std::vector<ObservedRun> SendUntilDone(ScreenProgrammerDialog& dialog,
                                       std::chrono::milliseconds timeoutPerRun);
