// Tests of the transmission schedule: the cells of a known byte, the length
// of bytes and whole transmissions, the phase pattern, and every byte value
// read back from the panel's swaps by the tests' light-signal decoder.
#include "programmer/transmission_schedule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <optional>
#include <random>
#include <vector>

#include "tests/programmer/light_signal.h"

namespace {

using Bytes = std::vector<uint8_t>;

uint64_t SumOfHolds(const std::vector<TransmissionCell>& cells)
{
    uint64_t sum = 0;
    for (const TransmissionCell& cell : cells)
        sum += cell.holdMs;
    return sum;
}

TEST(TransmissionSchedule, FirstImageByteGoesOutLeastSignificantBitFirst)
{
    const std::vector<TransmissionCell> cells = ScheduleCells({0x57});
    const std::vector<TransmissionCell> expected = {
        {false, 50}, {true, 50}, {false, 100}, {true, 100}, {false, 100},
        {true, 50}, {false, 100}, {true, 50}, {false, 100}, {true, 50},
    };
    ASSERT_EQ(cells.size(), expected.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(cells[i].inverted, expected[i].inverted) << "cell " << i;
        EXPECT_EQ(cells[i].holdMs, expected[i].holdMs) << "cell " << i;
    }
    EXPECT_EQ(SumOfHolds(cells), 750u);
}

TEST(TransmissionSchedule, ByteLastsFiveHundredMsPlusFiftyPerOneBit)
{
    const struct {
        uint8_t byte;
        uint64_t ms;
    } cases[] = {{0x00, 500}, {0x01, 550}, {0x80, 550}, {0x57, 750}, {0xAA, 700}, {0xFF, 900}};
    for (const auto& c : cases) {
        const std::vector<TransmissionCell> cells = ScheduleCells({c.byte});
        EXPECT_EQ(cells.size(), kCellsPerByte) << "byte " << int{c.byte};
        EXPECT_EQ(SumOfHolds(cells), c.ms) << "byte " << int{c.byte};
    }
}

TEST(TransmissionSchedule, TransmissionLengthAddsTheCountdown)
{
    EXPECT_TRUE(ScheduleCells({}).empty());
    EXPECT_EQ(TransmissionLengthMs({}), 3000u);
    EXPECT_EQ(TransmissionLengthMs({0x00, 0xFF}), 3000u + 500u + 900u);
    EXPECT_EQ(TransmissionLengthMs({0x57, 0x04, 0x61, 0x01, 0x00, 0x01, 0x67}),
              3000u + 750u + 550u + 650u + 550u + 500u + 550u + 750u);
}

TEST(TransmissionSchedule, EveryCellAfterTheFirstBeginsWithASwap)
{
    // Ten cells per byte and strict alternation mean every byte opens idle
    // with its gap and closes inverted, so the swap back to idle that ends a
    // byte is the one that opens the next gap. The first gap follows the idle
    // countdown without a swap.
    Bytes image(127);
    std::mt19937 generator(7);
    for (uint8_t& byte : image)
        byte = static_cast<uint8_t>(generator());
    const std::vector<TransmissionCell> cells = ScheduleCells(image);
    ASSERT_EQ(cells.size(), image.size() * kCellsPerByte);
    for (std::size_t i = 0; i < cells.size(); ++i)
        ASSERT_EQ(cells[i].inverted, i % 2 == 1) << "cell " << i;
    for (std::size_t i = 0; i < cells.size(); i += kCellsPerByte) {
        EXPECT_EQ(cells[i].holdMs, kGapCellMs) << "gap of byte " << i / kCellsPerByte;
        EXPECT_EQ(cells[i + 1].holdMs, kStartCellMs) << "start of byte " << i / kCellsPerByte;
    }
}

TEST(TransmissionSchedule, SensorReadsEveryByteValueBack)
{
    Bytes image(256);
    std::iota(image.begin(), image.end(), uint8_t{0});
    std::shuffle(image.begin(), image.end(), std::mt19937(11));

    for (const Bytes& sent : {Bytes{}, Bytes{0x00}, Bytes{0xFF, 0xFF}, image})
        EXPECT_EQ(DecodeBytes(IdealSwaps(ScheduleCells(sent))), std::optional(sent))
            << sent.size() << " bytes";
}

// On a screen with a frame clock a short cell lasts the whole number of
// frames nearest 50 ms, a half rounded up, and a 1 bit twice as many.
TEST(TransmissionSchedule, CellsInFramesAtEveryRefreshRate)
{
    struct Case {
        double hertz;
        uint32_t shortFrames;
    };
    const Case cases[] = {
        {50.0, 3},    // 2.5 frames: a half, rounded up
        {49.99, 3},   // a 50 Hz screen measured a little slow
        {59.94, 3}, {60.0, 3}, {60.05, 3},
        {75.0, 4},    // 3.75
        {90.0, 5},    // 4.5, rounded up
        {120.0, 6},
        {144.0, 7},   // 7.2
        {240.0, 12},
        {10.0, 1},    // never less than a frame
    };
    for (const Case& c : cases) {
        const uint32_t frames = ShortCellFrames(1000.0 / c.hertz);
        EXPECT_EQ(frames, c.shortFrames) << c.hertz << " Hz";
        EXPECT_EQ(CellFrames({false, kZeroBitMs}, frames), c.shortFrames) << c.hertz << " Hz";
        EXPECT_EQ(CellFrames({true, kStartCellMs}, frames), c.shortFrames) << c.hertz << " Hz";
        EXPECT_EQ(CellFrames({true, kOneBitMs}, frames), 2 * c.shortFrames) << c.hertz << " Hz";
    }
}

}  // namespace
