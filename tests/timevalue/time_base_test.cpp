// The shared behaviour of the time values: the base class itself and the
// seconds text that clock times and durations both end with.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "timevalue/time_base.h"
#include "timevalue/time_interval.h"
#include "timevalue/time_rtc.h"

TEST(TimeBase, ReadsNothingAndWritesError)
{
    Time_Base time;
    EXPECT_EQ(time.Get(), 0u);
    time.Set(1234);
    EXPECT_FALSE(time.Parse("00:00:01"));
    EXPECT_EQ(time.Get(), 1234u);
    EXPECT_EQ(time.Format(), "ERROR");
}

TEST(TimeBase, NewValuesHoldZeroAndStoreAnyValue)
{
    Time_RTC clock;
    Time_Interval duration;
    EXPECT_EQ(clock.Get(), 0u);
    EXPECT_EQ(duration.Get(), 0u);

    Time_Base& base = clock;
    base.Set(4294967295u);
    EXPECT_EQ(clock.Get(), 4294967295u);
    EXPECT_EQ(base.Format(), "1193:02:47.295");
}

// The seconds are the general notation of six significant digits of the
// seconds in single precision, zero-padded to two characters; C's "%02g"
// in the "C" locale is that notation, so it serves as the reference.
TEST(TimeBase, SecondsTextIsGeneralNotationForEveryMillisecondOfAMinute)
{
    Time_RTC clock;
    Time_Interval duration;
    int mismatches = 0;
    for (uint32_t ms = 0; ms < 60000 && mismatches < 10; ++ms) {
        char reference[32];
        std::snprintf(reference, sizeof reference, "00:00:%02g", static_cast<float>(ms / 1000.0));
        clock.Set(ms);
        duration.Set(ms);
        if (clock.Format() != reference || duration.Format() != reference) {
            ADD_FAILURE() << ms << " ms: clock " << clock.Format() << ", duration "
                          << duration.Format() << ", expected " << reference;
            ++mismatches;
        }
    }
}
