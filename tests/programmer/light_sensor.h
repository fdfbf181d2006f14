// A light sensor for the tests: reads the flash panel off the screen as the
// timer's sensor would and records every colour swap with its time, for the
// decoder in light_signal.h.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <wx/gdicmn.h>

#include "tests/programmer/light_signal.h"

class ScreenProgrammer;
struct _XDisplay;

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
