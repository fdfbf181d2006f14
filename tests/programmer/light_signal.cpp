// The light-signal decoder shared by every test that reads a transmission.
#include "tests/programmer/light_signal.h"

#include <algorithm>
#include <cmath>

namespace {

double Milliseconds(std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

double CellMs(const std::vector<SensedSwap>& swaps, std::size_t end)
{
    return Milliseconds(swaps[end].when - swaps[end - 1].when);
}

bool IsOne(double ms)
{
    return ms >= kOneThresholdMs;
}

}  // namespace

std::optional<std::vector<uint8_t>> DecodeBytes(const std::vector<SensedSwap>& swaps)
{
    if (swaps.size() % kCellsPerByte != 0)
        return std::nullopt;
    std::vector<uint8_t> bytes;
    for (std::size_t first = 0; first < swaps.size(); first += kCellsPerByte) {
        // Swap 0 opens the start cell, swaps 1 to 8 open bits 0 to 7 and
        // swap 9 closes bit 7, opening the gap before the next byte.
        for (std::size_t swap = first; swap < first + kCellsPerByte; ++swap) {
            if (swaps[swap].inverted != ((swap - first) % 2 == 0))
                return std::nullopt;
        }
        if (first > 0 && IsOne(CellMs(swaps, first)))
            return std::nullopt;
        if (IsOne(CellMs(swaps, first + 1)))
            return std::nullopt;
        uint8_t byte = 0;
        for (std::size_t bit = 0; bit < 8; ++bit) {
            if (IsOne(CellMs(swaps, first + bit + 2)))
                byte |= static_cast<uint8_t>(1u << bit);
        }
        bytes.push_back(byte);
    }
    return bytes;
}

std::vector<SensedCell> MeasureCells(const std::vector<SensedSwap>& swaps)
{
    std::vector<SensedCell> cells;
    for (std::size_t swap = 1; swap < swaps.size(); ++swap) {
        const double ms = CellMs(swaps, swap);
        const std::size_t position = (swap - 1) % kCellsPerByte;
        uint32_t nominal = kStartCellMs;
        if (position == kCellsPerByte - 1)
            nominal = kGapCellMs;  // from the end of one byte to the next start
        else if (position >= 1)
            nominal = IsOne(ms) ? kOneBitMs : kZeroBitMs;
        // Each end of the cell lies somewhere within its sampling window.
        const double uncertainty =
            std::max(Milliseconds(swaps[swap].when - swaps[swap].lastBefore),
                     Milliseconds(swaps[swap - 1].when - swaps[swap - 1].lastBefore));
        cells.push_back({ms, nominal, uncertainty});
    }
    return cells;
}

std::vector<SensedSwap> IdealSwaps(const std::vector<TransmissionCell>& cells, double stretch)
{
    std::vector<SensedSwap> swaps;
    auto when = std::chrono::steady_clock::time_point();
    bool inverted = false;
    for (const TransmissionCell& cell : cells) {
        if (cell.inverted != inverted) {
            inverted = cell.inverted;
            swaps.push_back({when, inverted, when});
        }
        when += std::chrono::microseconds(
            static_cast<int64_t>(static_cast<double>(cell.holdMs) * 1000.0 * stretch));
    }
    // The panel goes back to idle after the last cell.
    if (inverted)
        swaps.push_back({when, false, when});
    return swaps;
}

std::vector<SensedSwap> ScanOut(const std::vector<SensedSwap>& swaps, double periodMs,
                                double phaseMs, double skipProbability, std::mt19937& random)
{
    using std::chrono::steady_clock;
    std::bernoulli_distribution skipped(skipProbability);
    const auto at = [](double ms) {
        return steady_clock::time_point(std::chrono::duration_cast<steady_clock::duration>(
            std::chrono::duration<double, std::milli>(ms)));
    };
    std::vector<SensedSwap> shown;
    double latestFrame = -1e300;
    for (const SensedSwap& swap : swaps) {
        const double drawn = Milliseconds(swap.when - steady_clock::time_point());
        double frame = phaseMs + std::ceil((drawn - phaseMs) / periodMs) * periodMs;
        frame = std::max(frame, latestFrame);
        while (skipped(random))
            frame += periodMs;
        latestFrame = frame;
        // Two swaps in one frame: the screen shows only the second, which
        // puts the phase back; the sensor sees neither.
        if (!shown.empty() && Milliseconds(at(frame) - shown.back().when) <= 0.0) {
            shown.pop_back();
            continue;
        }
        shown.push_back({at(frame), swap.inverted, at(frame)});
    }
    return shown;
}
