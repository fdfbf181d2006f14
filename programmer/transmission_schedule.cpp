// Turns a device image into the timed colour phases the timer's light sensor
// reads.
#include "programmer/transmission_schedule.h"

#include <cmath>

namespace {

void AppendByte(uint8_t byte, std::vector<TransmissionCell>& cells)
{
    // The gap is idle: before the first byte it merely lengthens the idle
    // countdown, after any other it is opened by the swap back to idle that
    // ends the previous byte. The start cell's swap begins every byte.
    cells.push_back({false, kGapCellMs});
    cells.push_back({true, kStartCellMs});
    for (int bit = 0; bit < 8; ++bit) {
        // Phases alternate from idle on bit 0, so every bit begins with a swap
        // and the byte ends inverted, ready for the swap back to idle.
        const bool inverted = (bit % 2) == 1;
        const bool one = ((byte >> bit) & 1) != 0;
        cells.push_back({inverted, one ? kOneBitMs : kZeroBitMs});
    }
}

}  // namespace

std::vector<TransmissionCell> ScheduleCells(const std::vector<uint8_t>& image)
{
    std::vector<TransmissionCell> cells;
    cells.reserve(image.size() * kCellsPerByte);
    for (uint8_t byte : image)
        AppendByte(byte, cells);
    return cells;
}

uint64_t TransmissionLengthMs(const std::vector<uint8_t>& image)
{
    uint64_t total = uint64_t{kCountdownSteps} * kCountdownStepMs;
    for (const TransmissionCell& cell : ScheduleCells(image))
        total += cell.holdMs;
    return total;
}

uint32_t ShortCellFrames(double framePeriodMs)
{
    if (!(framePeriodMs > 0.0))
        return 1;
    // A half within measuring noise of the rate (a 50 Hz screen measured at
    // 49.99 Hz) still rounds up.
    const double frames = std::floor(kZeroBitMs / framePeriodMs + 0.5 + 1e-3);
    return frames < 1.0 ? 1 : static_cast<uint32_t>(frames);
}
