// The time a transmission takes, summed from its schedule.
#include "programmer/transmission_time.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "programmer/transmission_schedule.h"

namespace {

// Sums a schedule once, from its last cell back, so that each later question about time left is a
// lookup; the describing functions only turn numbers into text.
constexpr uint64_t kCountdownMs = uint64_t{kCountdownSteps} * kCountdownStepMs;

}  // namespace

TransmissionTime::TransmissionTime(const std::vector<uint8_t>& image)
{
    const std::vector<TransmissionCell> cells = ScheduleCells(image);
    m_leftAtCell.assign(cells.size() + 1, 0);
    // Testing before the decrement lets the unsigned index stop after 0, and skips an empty
    // schedule.
    for (std::size_t i = cells.size(); i-- > 0;)
        m_leftAtCell[i] = m_leftAtCell[i + 1] + cells[i].holdMs;
}

uint64_t TransmissionTime::TotalMs() const
{
    return kCountdownMs + m_leftAtCell.front();
}

uint64_t TransmissionTime::LeftMs(std::size_t cellsBegun, uint64_t msSinceStart) const
{
    // The cap at 3000 ms keeps the unsigned subtraction from wrapping when the first cell begins
    // late.
    if (cellsBegun == 0)
        return kCountdownMs - std::min(msSinceStart, kCountdownMs) + m_leftAtCell.front();
    // The latest cell counts in full until the next begins; a count past the last cell reads the
    // closing 0.
    return m_leftAtCell[std::min(cellsBegun - 1, m_leftAtCell.size() - 1)];
}

std::string DescribeSeconds(uint64_t ms)
{
    // 94,001 ms becomes 95 s, told as "1 min 35 s".
    const uint64_t seconds = (ms + 999) / 1000;
    const uint64_t minutes = seconds / 60;
    if (minutes == 0)
        return std::to_string(seconds) + " s";
    std::string text = std::to_string(minutes) + " min";
    if (seconds % 60 != 0)
        text += " " + std::to_string(seconds % 60) + " s";
    return text;
}

std::string DescribeTotalTime(uint64_t ms)
{
    return "Takes about " + DescribeSeconds(ms);
}

std::string DescribeTimeLeft(uint64_t ms)
{
    return "About " + DescribeSeconds(ms) + " left";
}

std::string DescribeFrameTiming(double framePeriodMs)
{
    // A period of 16.683 ms gives 59.94 Hz: 0.06 from 60, beyond the 0.03 tolerated, so decimals
    // stay.
    const double hertz = 1000.0 / framePeriodMs;
    char rate[32];
    if (std::fabs(hertz - std::round(hertz)) < 0.0005 * hertz)
        std::snprintf(rate, sizeof rate, "%.0f", std::round(hertz));
    else
        std::snprintf(rate, sizeof rate, "%.2f", hertz);
    return std::string("Timed by the screen's ") + rate + " Hz frames";
}
