// Tests of the transmission schedule: the cells of a known byte, the length
// of bytes and whole transmissions, the phase pattern, and a light-sensor
// decoder that reads every byte value back from the panel's swaps.
#include "programmer/transmission_schedule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <numeric>
#include <optional>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

uint64_t SumOfHolds(const std::vector<TransmissionCell>& cells)
{
    uint64_t sum = 0;
    for (const TransmissionCell& cell : cells)
        sum += cell.holdMs;
    return sum;
}

// What the sensor sees: stretches of one phase between two swaps. The panel
// is idle through the countdown and returns to idle for good after the last
// cell, so cells of equal phase next to each other merge into one stretch.
struct Stretch {
    bool inverted;
    uint64_t ms;
};

constexpr uint64_t kForever = std::numeric_limits<uint64_t>::max();

std::vector<Stretch> SeenBySensor(const std::vector<TransmissionCell>& cells)
{
    std::vector<Stretch> seen = {{false, uint64_t{kCountdownSteps} * kCountdownStepMs}};
    for (const TransmissionCell& cell : cells) {
        if (cell.inverted == seen.back().inverted)
            seen.back().ms += cell.holdMs;
        else
            seen.push_back({cell.inverted, cell.holdMs});
    }
    if (seen.back().inverted)
        seen.push_back({false, kForever});
    else
        seen.back().ms = kForever;
    return seen;
}

// Reads bytes from the stretches as the timer does: a long idle wait, then
// per byte a short inverted start, eight bits told apart at 75 ms, and an
// idle gap before the next byte or the endless idle after the last.
std::optional<Bytes> ReadLight(const std::vector<Stretch>& seen)
{
    constexpr uint64_t kThresholdMs = 75;
    Bytes bytes;
    std::size_t at = 0;
    if (seen.empty() || seen[at].inverted || seen[at].ms < 1000)
        return std::nullopt;
    if (seen[at++].ms == kForever)
        return bytes;
    for (;;) {
        if (seen.size() - at < 10 || !seen[at].inverted || seen[at].ms >= kThresholdMs)
            return std::nullopt;
        ++at;
        uint8_t byte = 0;
        for (int bit = 0; bit < 8; ++bit, ++at) {
            if (seen[at].inverted != (bit % 2 == 1))
                return std::nullopt;
            if (seen[at].ms >= kThresholdMs)
                byte |= static_cast<uint8_t>(1u << bit);
        }
        bytes.push_back(byte);
        if (seen[at].inverted)
            return std::nullopt;
        if (seen[at].ms == kForever)
            return bytes;
        if (seen[at++].ms >= kThresholdMs)
            return std::nullopt;
    }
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
        EXPECT_EQ(ReadLight(SeenBySensor(ScheduleCells(sent))), sent)
            << sent.size() << " bytes";
}

}  // namespace
