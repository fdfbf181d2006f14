// The compositor's frame clock on Windows answers as a clock or not at all:
// where it answers, its refreshes come one period apart and a frame waited
// for is a later one; where it does not (under Wine: composition is off),
// it says why, and the transmission keeps its deadlines.
#include "programmer/compositor_clock_windows.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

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
