// A light sensor for the tests: reads the flash panel off the screen as the
// timer's sensor would, records every colour swap with its time, and turns
// the cell lengths back into bytes.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <wx/gdicmn.h>

class ScreenProgrammer;
struct _XDisplay;

struct SensedSwap {
    std::chrono::steady_clock::time_point when;
    bool inverted;  // the phase the panel swapped to
};

// One cell as the sensor saw it, with the length it was meant to have.
struct SensedCell {
    double ms;
    uint32_t nominalMs;
};

// The phase the panel shows on the screen now, read once; nothing when the
// two halves do not show opposite colours.
std::optional<bool> ReadPhaseFromScreen(const ScreenProgrammer& panel);

class LightSensor {
public:
    // Watches a spot in the middle of each half of the panel, sampling from
    // a thread and X connection of its own.
    explicit LightSensor(const ScreenProgrammer& panel);
    ~LightSensor();
    LightSensor(const LightSensor&) = delete;
    LightSensor& operator=(const LightSensor&) = delete;

    std::vector<SensedSwap> Swaps() const;
    std::size_t SwapCount() const;

private:
    void Watch();

    wxPoint m_left;
    wxPoint m_right;
    _XDisplay* m_display = nullptr;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::vector<SensedSwap> m_swaps;
    std::thread m_thread;
};

// A cell is a 1 when it lasts longer than this; nominal lengths are 50 and
// 100 ms.
constexpr double kOneThresholdMs = 75.0;

// The bytes sent, from the swaps of one transmission that began idle: ten
// swaps a byte, the first to the inverted phase. Nothing when the swaps do
// not form whole bytes.
std::optional<std::vector<uint8_t>> DecodeBytes(const std::vector<SensedSwap>& swaps);

// Every cell between the first and the last swap with its nominal length,
// decoded the same way: start cells, bits and the gaps between bytes.
std::vector<SensedCell> MeasureCells(const std::vector<SensedSwap>& swaps);
