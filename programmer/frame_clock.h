// The screen's own frame clock, through which the transmission worker puts
// its swaps on the screen in whole frames. A screen shows a new picture only
// at its refresh, so cells counted in frames have the lengths the timer
// reads at every refresh rate, where cells drawn at deadlines take one
// frame more or less whenever a deadline falls near a refresh.
//
// One source file per platform, chosen at build time: frame_clock_x11.cpp
// (the Present extension, on an X connection of the clock's own),
// frame_clock_windows.cpp (the compositor's clock), frame_clock_none.cpp
// where there is none. Where no clock answers, FrameClock::For gives
// nothing and the worker keeps its deadlines.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

class ScreenProgrammer;

class FrameClock {
public:
    using Clock = std::chrono::steady_clock;

    // One frame of the screen: its number, counted by the screen, and when
    // it began to be shown, on the steady clock.
    struct Frame {
        uint64_t number = 0;
        Clock::time_point shown;
    };

    virtual ~FrameClock() = default;

    // GUI thread: the clock of the screen the panel is on now, with its
    // rate measured, for the panel where it lies now in its window; nothing
    // when no clock answers there, or the panel is not on the screen. May
    // take a few frames.
    static std::unique_ptr<FrameClock> For(const ScreenProgrammer& panel);

    // GUI thread: takes the panel's place and size anew, after a resize.
    virtual void Follow(const ScreenProgrammer& panel) = 0;

    // Any thread: one frame's length, as measured when the clock was made.
    virtual Clock::duration Period() const = 0;

    // Worker thread: waits for the next frame to begin and returns it;
    // nothing when the clock no longer answers.
    virtual std::optional<Frame> NextFrame() = 0;

    // Worker thread: paints the two halves of the panel in the phase's
    // colours so that the screen first shows them in frame `number` (in the
    // first frame it can still make, when that one has begun already), and
    // returns once they are shown, with the frame they were first shown in;
    // nothing when the clock no longer answers or Interrupt was called. The
    // paint handler's outline and divider are left as they are.
    virtual std::optional<Frame> PaintAt(uint64_t number, bool inverted) = 0;

    // Any thread: a PaintAt or NextFrame under way, and every later one,
    // return nothing at once. For a dialog that closes.
    virtual void Interrupt() = 0;
};
