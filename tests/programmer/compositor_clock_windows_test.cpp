// The compositor's frame clock on Windows answers as a clock or not at all:
// where it answers, its refreshes come one period apart and a frame waited
// for is a later one; where it does not (under Wine: composition is off),
// it says why, and the transmission keeps its deadlines.
#include "programmer/compositor_clock_windows.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using Clock = CompositorClock::Clock;
using std::chrono::microseconds;

// A 60 Hz screen whose refresh 1000 began at the epoch.
CompositorClock::Timing ComposedAt(microseconds sinceRefresh)
{
    CompositorClock::Timing timing;
    timing.refresh = 1000;
    timing.lastVBlank = Clock::time_point(std::chrono::seconds(100));
    timing.period = microseconds(16667);
    timing.composedAt = timing.lastVBlank + sinceRefresh;
    return timing;
}

}  // namespace

// Where the compositor does not tell which refresh showed its frame, the
// frame is taken as first shown at the first refresh to begin after it was
// composed.
TEST(CompositorClock, ACompositionIsShownAtTheFirstRefreshAfterIt)
{
    const struct {
        microseconds composed;  // after the last refresh began
        int refreshesLater;
    } cases[] = {
        {microseconds(3000), 1},     {microseconds(16666), 1}, {microseconds(16668), 2},
        {microseconds(20000), 2},    {microseconds(0), 0},     {microseconds(-5000), 0},
        {microseconds(-16667), -1}, {microseconds(-20000), -1},
    };
    for (const auto& c : cases) {
        const CompositorClock::Timing timing = ComposedAt(c.composed);
        const CompositorClock::Frame shown = CompositorClock::ShowingComposition(timing);
        EXPECT_EQ(shown.number, static_cast<uint64_t>(1000 + c.refreshesLater))
            << "composed " << c.composed.count() << " us after a refresh began";
        EXPECT_EQ(shown.shown, timing.lastVBlank + timing.period * c.refreshesLater)
            << "composed " << c.composed.count() << " us after a refresh began";
    }
}

TEST(CompositorClock, IsAClockOrNone)
{
    std::string whyNot;
    const std::optional<CompositorClock> clock = CompositorClock::Measure(&whyNot);
    if (!clock) {
        EXPECT_FALSE(whyNot.empty());
        GTEST_SKIP() << "no compositor clock here (" << whyNot
                     << "): transmissions are timed by deadlines";
    }
    const auto period = clock->Period();
    EXPECT_GE(period, std::chrono::milliseconds(2));
    EXPECT_LE(period, std::chrono::milliseconds(100));
    const auto first = clock->NextFrame();
    const auto second = clock->NextFrame();
    ASSERT_TRUE(first && second);
    ASSERT_GT(second->number, first->number);
    const double frames = static_cast<double>(second->number - first->number);
    const double ms = std::chrono::duration<double, std::milli>(second->shown - first->shown).count();
    const double periodMs = std::chrono::duration<double, std::milli>(period).count();
    EXPECT_NEAR(ms, frames * periodMs, periodMs / 10);
}
