// The optical transmission of a device image as a list of timed colour
// phases of the flash panel; the worker only has to play it back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The countdown before the first byte: three steps of one second, with the
// panel idle, so the user can hold the sensor still before data begins.
constexpr int kCountdownSteps = 3;
constexpr uint32_t kCountdownStepMs = 1000;

// Every byte is ten cells: a gap, a start cell and eight bits, bit 0 first.
// The timer tells a bit by the length of its cell.
constexpr std::size_t kCellsPerByte = 10;
constexpr uint32_t kGapCellMs = 50;
constexpr uint32_t kStartCellMs = 50;
constexpr uint32_t kOneBitMs = 100;
constexpr uint32_t kZeroBitMs = 50;

// The latest a swap of the cells may reach the screen after its deadline.
// The timer reads a cell of 75 ms or more as a 1, 25 ms from either nominal
// length; a 60 Hz screen shows a swap only at its next refresh, up to
// 16.7 ms later, which leaves about 8 ms for our own drawing. A later swap
// could turn a bit at the timer, so the run ends as failed.
constexpr uint32_t kLateSwapLimitMs = 8;

// Where the screen has a frame clock, every cell lasts whole frames: a
// short cell (gap, start, 0 bit) the whole number of frames nearest
// kZeroBitMs, a half rounded up (3 at 50 and 60 Hz, 4 at 75 Hz, 7 at
// 144 Hz), and a 1 bit exactly twice as many, so that the ratio of 1 to 2
// the timer reads is exact at every refresh rate. The countdown stays in
// milliseconds.
uint32_t ShortCellFrames(double framePeriodMs);

// One cell: the panel shows this phase (false = idle) from the start of the
// cell for holdMs. A cell of another phase than the one before it begins with
// a colour swap; after the last cell the panel goes back to idle.
struct TransmissionCell {
    bool inverted;
    uint32_t holdMs;
};

// The frames a cell lasts, on a screen whose short cells last
// `shortCellFrames` frames.
inline uint32_t CellFrames(const TransmissionCell& cell, uint32_t shortCellFrames)
{
    return cell.holdMs == kOneBitMs ? 2 * shortCellFrames : shortCellFrames;
}

// The cells of the whole image, in image order, ten per byte.
std::vector<TransmissionCell> ScheduleCells(const std::vector<uint8_t>& image);

// How long a transmission takes from Start to the end of the last cell,
// countdown included, nominally (time spent updating the screen is extra).
uint64_t TransmissionLengthMs(const std::vector<uint8_t>& image);
