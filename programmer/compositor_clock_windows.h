// The Desktop Window Manager's frame clock on Windows, read without any
// window: the compositor's timing (DwmGetCompositionTimingInfo) gives the
// refresh period, the count of the screen's refreshes and when the last one
// began, and DwmFlush waits until its next composition. The frame clock of
// the flash panel (frame_clock_windows.cpp) paints its swaps by it.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

class CompositorClock {
public:
    using Clock = std::chrono::steady_clock;

    // What the compositor tells at one moment.
    struct Timing {
        uint64_t refresh = 0;           // the screen's refreshes so far
        Clock::time_point lastVBlank;   // when the last one began
        Clock::duration period{};       // one refresh, as the compositor has it
        uint64_t composed = 0;          // the compositor's latest frame
        Clock::time_point composedAt;   // when it was composed
        uint64_t displayed = 0;         // its latest frame on the screen; 0 if not told
        uint64_t displayedRefresh = 0;  // the refresh that first showed it
        Clock::time_point displayedAt;
    };

    // A frame of the screen: the refresh it is, and when it began.
    struct Frame {
        uint64_t number = 0;
        Clock::time_point shown;
    };

    // A clock whose count was seen to move as its period says over a few
    // frames; nothing where composition is off, a call fails, or the counts
    // stand still (Wine reports composition off, returns from DwmFlush at
    // once and never counts a refresh), with the reason in whyNot.
    static std::optional<CompositorClock> Measure(std::string* whyNot = nullptr);

    // The compositor's own period, checked against the frames measured.
    Clock::duration Period() const { return m_period; }

    // The compositor's timing now.
    std::optional<Timing> Read() const;
    // Waits for the compositor's next composition (DwmFlush); false when
    // it failed.
    static bool WaitForComposition();
    // Waits for the next refresh to begin and returns it; nothing when the
    // compositor failed or did not count one within a few compositions.
    std::optional<Frame> NextFrame() const;

    // The refresh that first shows the compositor's latest frame: the first
    // to begin after it was composed.
    static Frame ShowingComposition(const Timing& timing);

private:
    CompositorClock();

    long long m_counterFrequency = 1;  // ticks of the performance counter a second
    Clock::duration m_period{};

    Clock::duration Ticks(long long ticks) const;
    Clock::time_point At(unsigned long long counter) const;
};
