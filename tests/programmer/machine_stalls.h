// A watch on the machine itself: how late a thread that does nothing but
// sleep is woken, on every processor. A transmission whose swap came late
// while an idle sleeper on the same machine was held up just as long was
// stopped by the machine (a virtual processor paused by its host, say), not
// by the editor.
#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

struct MachineStall {
    unsigned processor;
    std::chrono::steady_clock::time_point ended;  // when the sleeper woke
    double ms;                                    // how late it woke
};

class MachineStallWatch {
public:
    // Stalls shorter than this are not kept.
    static constexpr double kShortestKeptMs = 4.0;

    MachineStallWatch();
    ~MachineStallWatch();
    MachineStallWatch(const MachineStallWatch&) = delete;
    MachineStallWatch& operator=(const MachineStallWatch&) = delete;

    std::vector<MachineStall> All() const;
    // The stalls that ended between the two times.
    std::vector<MachineStall> Between(std::chrono::steady_clock::time_point from,
                                      std::chrono::steady_clock::time_point to) const;

private:
    void Sleep(unsigned processor);

    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::vector<MachineStall> m_stalls;
    std::vector<std::thread> m_threads;
};
