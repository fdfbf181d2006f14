// The screen programmer's time line: the total of a transmission and the
// time left while it runs, summed from the schedule and told in whole seconds.
#include "programmer/transmission_time.h"

#include <gtest/gtest.h>

#include <vector>

using Bytes = std::vector<uint8_t>;

TEST(TransmissionTime, TotalIsTheCountdownAndEveryHold)
{
    struct Case {
        const char* name;
        Bytes image;
        uint64_t totalMs;
        const char* shown;
    };
    // A byte of zeros is ten cells of 50 ms; a byte of ones has eight
    // cells of 100 ms among them: 900 ms.
    const std::vector<Case> cases = {
        {"15 bytes of zeros", Bytes(15, 0x00), 3000 + 15 * 500, "Takes about 11 s"},
        {"127 bytes of ones", Bytes(127, 0xFF), 3000 + 127 * 900, "Takes about 1 min 58 s"},
        {"half ones", Bytes(1, 0x0F), 3000 + 700, "Takes about 4 s"},
        {"nothing", {}, 3000, "Takes about 3 s"},
    };
    for (const Case& c : cases) {
        const TransmissionTime time(c.image);
        EXPECT_EQ(time.TotalMs(), c.totalMs) << c.name;
        EXPECT_EQ(DescribeTotalTime(time.TotalMs()), c.shown) << c.name;
    }
}

TEST(TransmissionTime, LeftCountsDownFromTheTotal)
{
    // 0x01: a 100 ms first bit among 50 ms cells, 550 ms in all.
    const TransmissionTime time(Bytes{0x01});
    EXPECT_EQ(time.LeftMs(0, 0), 3550u);
    EXPECT_EQ(time.LeftMs(0, 1200), 2350u);
    // Late news of the first cell: the countdown is over, not negative.
    EXPECT_EQ(time.LeftMs(0, 4000), 550u);
    EXPECT_EQ(time.LeftMs(1, 3000), 550u);
    EXPECT_EQ(time.LeftMs(2, 3050), 500u);
    EXPECT_EQ(time.LeftMs(3, 3100), 450u);
    EXPECT_EQ(time.LeftMs(4, 3200), 350u);
    EXPECT_EQ(time.LeftMs(10, 3500), 50u);
    EXPECT_EQ(time.LeftMs(11, 3550), 0u);

    const TransmissionTime big(Bytes(127, 0x5A));
    uint64_t before = big.TotalMs();
    for (size_t cells = 0; cells <= 1270; ++cells) {
        const uint64_t left = big.LeftMs(cells, 3000);
        EXPECT_LE(left, before) << cells << " cells";
        before = left;
    }
}

TEST(TransmissionTime, WholeSecondsRoundedUp)
{
    const std::vector<std::pair<uint64_t, const char*>> cases = {
        {0, "0 s"},          {1, "1 s"},         {1000, "1 s"},
        {1001, "2 s"},       {59'000, "59 s"},   {59'001, "1 min"},
        {60'000, "1 min"},   {95'000, "1 min 35 s"}, {120'000, "2 min"},
        {3'599'001, "60 min"},
    };
    for (const auto& [ms, text] : cases)
        EXPECT_EQ(DescribeSeconds(ms), text) << ms << " ms";
    EXPECT_EQ(DescribeTimeLeft(62'000), "About 1 min 2 s left");
}

TEST(TransmissionTime, DescribesTheFrameClocksRate)
{
    struct Case {
        double periodMs;
        const char* text;
    };
    const Case cases[] = {
        {16.666, "Timed by the screen's 60 Hz frames"},  // Xvfb's 60 fps
        {1000.0 / 59.94, "Timed by the screen's 59.94 Hz frames"},
        {1000.0 / 60.05, "Timed by the screen's 60.05 Hz frames"},
        {13.333, "Timed by the screen's 75 Hz frames"},
        {6.944, "Timed by the screen's 144 Hz frames"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DescribeFrameTiming(c.periodMs), c.text) << c.periodMs;
}
