// Sleepers pinned one to each processor, timing their own wake-ups.
#include "tests/programmer/machine_stalls.h"

#include <algorithm>

#include <pthread.h>
#include <sched.h>

#include "programmer/urgent_thread.h"

namespace {

// Short enough to catch any stall that could move a cell, long enough to
// leave the processors nearly idle.
constexpr auto kSleep = std::chrono::milliseconds(2);

}  // namespace

MachineStallWatch::MachineStallWatch()
{
    const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned processor = 0; processor < processors; ++processor)
        m_threads.emplace_back([this, processor] { Sleep(processor); });
}

MachineStallWatch::~MachineStallWatch()
{
    m_stop = true;
    for (std::thread& thread : m_threads)
        thread.join();
}

std::vector<MachineStall> MachineStallWatch::All() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_stalls;
}

std::vector<MachineStall> MachineStallWatch::Between(std::chrono::steady_clock::time_point from,
                                                     std::chrono::steady_clock::time_point to) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<MachineStall> found;
    for (const MachineStall& stall : m_stalls) {
        if (stall.ended >= from && stall.ended <= to)
            found.push_back(stall);
    }
    return found;
}

void MachineStallWatch::Sleep(unsigned processor)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(processor, &set);
    pthread_setaffinity_np(pthread_self(), sizeof set, &set);
    // As urgent as the editor's own threads, so that what holds it up would
    // hold them up too.
    const UrgentThread urgent;
    auto wake = std::chrono::steady_clock::now();
    while (!m_stop) {
        wake += kSleep;
        std::this_thread::sleep_until(wake);
        const auto woke = std::chrono::steady_clock::now();
        const double late = std::chrono::duration<double, std::milli>(woke - wake).count();
        if (late >= kShortestKeptMs) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stalls.push_back({processor, woke, late});
        }
        // A sleeper that fell far behind starts afresh rather than waking at
        // once for every missed period.
        if (woke - wake > kSleep)
            wake = woke;
    }
}
