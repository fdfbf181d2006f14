// A light sensor for the tests: a program of its own (light_sensor_process)
// reads the flash panel off the screen as the timer's sensor would and
// records every colour swap with its time, for the decoder in
// light_signal.h, and the stalls of the machine its witnesses saw. Nothing
// of it runs in the process it measures but these few reads of its file.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <wx/gdicmn.h>
#include <sys/types.h>

#include "tests/programmer/light_signal.h"

class ScreenProgrammer;

// The phase the panel shows on the screen now, read once; nothing when the
// two halves do not show opposite colours.
std::optional<bool> ReadPhaseFromScreen(const ScreenProgrammer& panel);
// The same for two screen points of one row, left and right half, of a
// panel in another program's window.
std::optional<bool> ReadPhaseAt(wxPoint left, wxPoint right);

// A witness, sleeping at real-time priority, woke this late: the machine
// itself stalled, and no program on it could have kept time meanwhile.
struct MachineStall {
    unsigned processor;
    std::chrono::steady_clock::time_point ended;  // when the witness woke
    double ms;                                    // how late it woke
};

// What the sensor saw of a lateness that makes "Failed" the right end of a
// run: a cell measured more than the late limit off its nominal length
// beyond the sampling's own uncertainty (a swap really reached the screen
// late, whoever held it up), reads of the screen around a swap held up
// beyond the limit (the X server or the machine stalled), or a witness that
// saw the machine stall beyond it. Empty when it saw none of these.
std::string WitnessedLateness(const std::vector<SensedSwap>& swaps,
                              const std::vector<MachineStall>& stalls);

class LightSensor {
public:
    // Watches a spot in the middle of each half of the panel.
    explicit LightSensor(const ScreenProgrammer& panel);
    // Watches two screen points of one row: left and right half.
    LightSensor(wxPoint left, wxPoint right);
    ~LightSensor();
    LightSensor(const LightSensor&) = delete;
    LightSensor& operator=(const LightSensor&) = delete;

    // The sensor has read the screen at least once and still runs.
    bool Watching() const { return m_watching; }
    // How urgent its sampler and witnesses could be made ("fifo", ...).
    std::string Priority() const;

    std::vector<SensedSwap> Swaps() const;
    std::size_t SwapCount() const;
    std::vector<MachineStall> Stalls() const;
    // The stalls that ended between the two times.
    std::vector<MachineStall> StallsBetween(std::chrono::steady_clock::time_point from,
                                            std::chrono::steady_clock::time_point to) const;

private:
    std::vector<std::string> Lines() const;

    std::string m_file;
    pid_t m_process = -1;
    bool m_watching = false;
};
