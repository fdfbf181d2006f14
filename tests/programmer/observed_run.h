// Runs of the screen programmer driven by Start and watched from outside:
// the statuses the dialog showed and the swaps a light sensor read off the
// screen.
#pragma once

#include <chrono>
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

// Presses Start on a shown, idle dialog and follows the run until it ends
// "Done" or "Failed", or the timeout passes.
ObservedRun StartAndObserve(ScreenProgrammerDialog& dialog, std::chrono::milliseconds timeout);

// Runs until one ends "Done". Starts again only after a run that the dialog
// itself ended "Failed" (a disturbance it detected), at most three times;
// never after a run that claimed success.
std::vector<ObservedRun> SendUntilDone(ScreenProgrammerDialog& dialog,
                                       std::chrono::milliseconds timeoutPerRun);
