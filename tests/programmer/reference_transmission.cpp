/*
 * Parses the command line into a panel with its cells, then plays such cells as timed phase swaps
 * through the caller's callback. The two functions share no state, so the caller carries the cells
 * from one to the other. Sending assumes the screen starts not inverted and returns it to that
 * phase after the last cell.
 */
#include "tests/programmer/reference_transmission.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "programmer/deadline_wait.h"
#include "programmer/urgent_thread.h"

namespace {

using Clock = std::chrono::steady_clock;

// The timer's limit, written here as the reference knows it.
constexpr double kLateLimitMs = 8.0;

std::vector<uint8_t> FromHex(const std::string& hex)
{
    std::vector<uint8_t> bytes;
    // A last unpaired digit is dropped, and std::stoul throws on a pair that doesn't start with a
    // hex digit.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

}  // namespace

std::optional<ReferencePanel> ReadReferenceCommandLine(int argc, char** argv, int* exitCode)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: reference_transmitter X Y WIDTH HEIGHT HEX_IMAGE\n");
        *exitCode = 2;
        return std::nullopt;
    }
    ReferencePanel panel;
    panel.x = std::atoi(argv[1]);
    panel.y = std::atoi(argv[2]);
    panel.width = std::atoi(argv[3]);
    panel.height = std::atoi(argv[4]);
    panel.cells = ScheduleCells(FromHex(argv[5]));
    // Width 8 is the least that leaves each half a pixel beside the 3-pixel margins: 8 / 2 - 3 =
    // 1. Text that atoi reads as 0 fails here too.
    if (panel.width < 8 || panel.height < 1) {
        *exitCode = 1;
        return std::nullopt;
    }
    return panel;
}

bool SendReferenceCells(const std::vector<TransmissionCell>& cells,
                        const std::function<void(bool inverted)>& swap)
{
    std::printf("shown\n");
    // Piped output is buffered; without the flush, both sides could wait for each other.
    std::fflush(stdout);
    char go[16];
    if (std::fgets(go, sizeof go, stdin) == nullptr)
        return false;

    const UrgentThread urgent;
    int late = 0, swaps = 0;
    double latest = 0;
    bool inverted = false;
    Clock::time_point deadline = Clock::now();
    const auto swapAt = [&](bool phase) {
        SleepUntil(deadline);
        swap(phase);
        // Taken after swap returns, so the drawing time counts as lateness.
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - deadline).count();
        ++swaps;
        late += ms > kLateLimitMs ? 1 : 0;
        latest = std::max(latest, ms);
        inverted = phase;
    };
    for (const TransmissionCell& cell : cells) {
        // A cell in the phase already shown needs no swap and just lengthens the hold.
        if (cell.inverted != inverted)
            swapAt(cell.inverted);
        // Added to the previous deadline, not to the current time, so one late swap doesn't shift
        // the rest: holds of 50 and 100 end at 50 and 150 ms.
        deadline += std::chrono::milliseconds(cell.holdMs);
    }
    if (inverted)
        swapAt(false);
    std::printf("late %d %.3f %d\n", late, latest, swaps);
    std::fflush(stdout);
    // The idle phase stays on the screen until the reader has seen it: a
    // window gone at once would take the last swap with it.
    std::fgets(go, sizeof go, stdin);
    return true;
}
