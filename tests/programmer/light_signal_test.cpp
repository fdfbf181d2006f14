// Tests of the light-signal decoder that every transmission test relies on:
// it must read what the timer reads, and refuse what the timer would misread.
#include "tests/programmer/light_signal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using std::chrono::microseconds;
using std::chrono::milliseconds;

const Bytes kImage{0x57, 0x00, 0xFF, 0xA5, 0x3C};

std::vector<SensedSwap> SwapsOf(const Bytes& image, double stretch = 1.0)
{
    return IdealSwaps(ScheduleCells(image), stretch);
}

// Moves every swap from this one on by the shift, which lengthens the cell
// the swap ends and leaves the others as they were.
std::vector<SensedSwap> LengthenCell(std::vector<SensedSwap> swaps, std::size_t endingSwap,
                                     microseconds shift)
{
    for (std::size_t i = endingSwap; i < swaps.size(); ++i) {
        swaps[i].when += shift;
        swaps[i].lastBefore += shift;
    }
    return swaps;
}

TEST(LightSignal, ReadsBytesWhoseCellsStayOnTheirSideOfTheThreshold)
{
    // 50 ms stretched to 74 ms is still a 0, 100 ms squeezed to 76 ms still a 1.
    for (double stretch : {1.0, 0.76, 1.2, 1.48})
        EXPECT_EQ(DecodeBytes(SwapsOf(kImage, stretch)), std::optional(kImage)) << stretch;
    EXPECT_EQ(DecodeBytes({}), std::optional(Bytes{}));
}

TEST(LightSignal, TellsABitAtSeventyFiveMilliseconds)
{
    // Swap 3 ends bit 1 of the first byte 0x00.
    const std::vector<SensedSwap> zeros = SwapsOf({0x00});
    struct Case {
        microseconds longer;
        uint8_t byte;
    } cases[] = {{microseconds(24'999), 0x00}, {microseconds(25'000), 0x02}};
    for (const Case& c : cases)
        EXPECT_EQ(DecodeBytes(LengthenCell(zeros, 3, c.longer)), std::optional(Bytes{c.byte}))
            << c.longer.count() << " us longer";
}

TEST(LightSignal, RefusesWhatTheTimerWouldMisread)
{
    const std::vector<SensedSwap> swaps = SwapsOf(kImage);
    std::vector<SensedSwap> cut = swaps;
    cut.pop_back();
    std::vector<SensedSwap> startedInverted = swaps;
    for (SensedSwap& swap : startedInverted)
        swap.inverted = !swap.inverted;
    const struct {
        const char* fault;
        std::vector<SensedSwap> swaps;
    } cases[] = {
        {"the last swap missing", cut},
        {"every phase the other way round", startedInverted},
        {"a start cell read as long", LengthenCell(swaps, 1, milliseconds(25))},
        {"a gap between bytes read as long", LengthenCell(swaps, 10, milliseconds(25))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeBytes(c.swaps), std::nullopt) << c.fault;
}

TEST(LightSignal, MeasuresEveryCellAgainstItsNominalLength)
{
    std::vector<SensedSwap> swaps = SwapsOf({0x57, 0x80});
    // The sensor saw the old phase last 0.25 ms before the swap ending the
    // start cell, and 1 ms before the one ending bit 0.
    swaps[1].lastBefore -= microseconds(250);
    swaps[2].lastBefore -= milliseconds(1);
    const std::vector<SensedCell> cells = MeasureCells(swaps);
    // Start, bits 0 to 7, gap, start, bits 0 to 7: the first gap follows
    // the countdown and has no swap to begin it.
    const std::vector<uint32_t> nominal = {50, 100, 100, 100, 50, 100, 50, 100, 50, 50,
                                           50, 50, 50, 50, 50, 50, 50, 50, 100};
    ASSERT_EQ(cells.size(), nominal.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(cells[i].nominalMs, nominal[i]) << "cell " << i;
        EXPECT_DOUBLE_EQ(cells[i].ms, nominal[i]) << "cell " << i;
    }
    EXPECT_DOUBLE_EQ(cells[0].uncertaintyMs, 0.25);
    EXPECT_DOUBLE_EQ(cells[1].uncertaintyMs, 1.0);
    EXPECT_DOUBLE_EQ(cells[2].uncertaintyMs, 1.0);
    EXPECT_DOUBLE_EQ(cells[3].uncertaintyMs, 0.0);
}

// The scan-out model moves every swap to the first frame at or after it was
// drawn: on a 75 Hz screen 50 ms cells become 40 or 53 ms, 100 ms cells 93 or
// 107 ms; skipped frames push swaps on by whole frames, never earlier.
TEST(ScanOut, ShowsEachSwapAtTheFirstFrameNotSkippedAfterItWasDrawn)
{
    const std::vector<SensedSwap> drawn = SwapsOf(kImage);
    const double period = 1000.0 / 75.0;
    const double phase = 5.0;
    for (double skip : {0.0, 0.3}) {
        std::mt19937 random(3);
        const std::vector<SensedSwap> shown = ScanOut(drawn, period, phase, skip, random);
        ASSERT_FALSE(shown.empty()) << skip;
        std::size_t from = 0;
        for (const SensedSwap& swap : shown) {
            const double ms = std::chrono::duration<double, std::milli>(
                                  swap.when - std::chrono::steady_clock::time_point())
                                  .count();
            const double frames = (ms - phase) / period;
            EXPECT_NEAR(frames, std::round(frames), 1e-6) << skip << ": " << ms << " ms";
            // Each shown swap is one that was drawn, at or before it.
            while (from < drawn.size() && (drawn[from].when > swap.when ||
                                            drawn[from].inverted != swap.inverted))
                ++from;
            ASSERT_LT(from, drawn.size()) << skip << ": " << ms << " ms";
            if (skip == 0.0) {
                EXPECT_LT(swap.when - drawn[from].when,
                          std::chrono::microseconds(static_cast<int>(period * 1000) + 1));
            }
            ++from;
        }
        if (skip == 0.0) {
            ASSERT_EQ(shown.size(), drawn.size());
            for (const SensedCell& cell : MeasureCells(shown)) {
                const double expected = cell.nominalMs == kOneBitMs ? 100.0 : 50.0;
                EXPECT_LT(std::fabs(cell.ms - expected), period) << cell.ms;
            }
        }
    }
}

}  // namespace
