// The statuses of a failed run.
#include "programmer/panel_watch.h"

// Turns a run's failure into fixed status text, a string literal the caller never frees; kLate
// leaves the switch for the plain text, which also answers a value outside the enum.
const char* FailedStatus(RunFailure failure)
{
    switch (failure) {
    case RunFailure::kLate:
        break;
    case RunFailure::kCovered:
        return "Programming...Failed: the panel was covered";
    case RunFailure::kMinimised:
        return "Programming...Failed: the dialog was minimised";
    case RunFailure::kOffScreen:
        return "Programming...Failed: the panel was off the screen";
    case RunFailure::kScreenSaver:
        return "Programming...Failed: the screensaver came on";
    }
    return "Programming...Failed";
}
