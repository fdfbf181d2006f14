// Watches, during a run, for anything that may keep the flash panel from the
// timer's sensor: a run whose panel was not wholly on the screen the whole
// time may have reached the timer cut, and must not end "Done". One source
// file per platform, chosen at build time: panel_watch_x11.cpp (events of
// the panel's X window, on a connection of the watch's own),
// panel_watch_windows.cpp.
#pragma once

#include <memory>
#include <optional>

class ScreenProgrammer;

// Why a run ended "Programming...Failed".
enum class RunFailure {
    kLate,         // a swap reached the screen too late for the timer
    kCovered,      // another window lay over the panel
    kMinimised,    // the dialog was minimised or hidden
    kOffScreen,    // the panel lay partly off the screen
    kScreenSaver,  // the screensaver or a screen lock came on
};
constexpr RunFailure kRunFailures[] = {RunFailure::kLate, RunFailure::kCovered,
                                       RunFailure::kMinimised, RunFailure::kOffScreen,
                                       RunFailure::kScreenSaver};

// The status a run that failed so ends with.
const char* FailedStatus(RunFailure failure);

class PanelWatch {
public:
    virtual ~PanelWatch() = default;

    // GUI thread: a watch of the panel where it lies now in its top-level
    // window; nothing where the window system cannot be watched.
    static std::unique_ptr<PanelWatch> For(const ScreenProgrammer& panel);

    // GUI thread: takes the panel's place and size anew, after a resize.
    virtual void Follow(const ScreenProgrammer& panel) = 0;

    // Worker thread, as a run begins: watches from now on, and tells what
    // keeps the panel from view already, if anything.
    virtual std::optional<RunFailure> Begin() = 0;

    // Worker thread, during a run: the first thing that kept the panel from
    // view since Begin, if anything, also when it has passed again. Cheap:
    // it only reads what the window system has told meanwhile.
    virtual std::optional<RunFailure> Check() = 0;

    // Worker thread, as the run ends: stops watching.
    virtual void End() = 0;
};
