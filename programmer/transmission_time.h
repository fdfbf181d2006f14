// How long a transmission takes, and how long it still takes while it runs,
// told as the screen programmer shows it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TransmissionTime {
public:
    explicit TransmissionTime(const std::vector<uint8_t>& image);

    // From Start to the end of the last cell, countdown included.
    uint64_t TotalMs() const;
    // Once `cellsBegun` cells have begun, as the progress gauge counts them,
    // the rest of the schedule from the start of the latest. Before the first
    // cell the countdown runs on the clock: `msSinceStart` tells how much of
    // it has passed.
    uint64_t LeftMs(std::size_t cellsBegun, uint64_t msSinceStart) const;

private:
    // m_leftAtCell[i]: the holds of cell i and of every cell after it; one
    // more entry, 0, for the end.
    std::vector<uint64_t> m_leftAtCell;
};

// Whole seconds, rounded up so that a run never shows "0 s" before its end:
// "35 s", "1 min 35 s", "2 min".
std::string DescribeSeconds(uint64_t ms);
// "Takes about 1 min 35 s".
std::string DescribeTotalTime(uint64_t ms);
// "About 1 min 2 s left".
std::string DescribeTimeLeft(uint64_t ms);

// "Timed by the screen's 60 Hz frames": the rate in whole hertz where it is
// within 0.05 % of one, else with two decimals ("59.94 Hz", 0.1 % off 60).
std::string DescribeFrameTiming(double framePeriodMs);
