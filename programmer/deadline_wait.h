// Waits that end at a deadline on the steady clock and never before it.
//
// Some libraries' timed waits return a little before their deadline: with
// mingw-w64's libstdc++ 12, sleep_until on the steady clock makes a single
// sleep_for, which Windows may end up to a millisecond early. A transmission
// must never act before its deadline, so these read the clock again after
// every wake-up and wait on until it has reached the deadline.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// One wait on `wake`, with `lock` held before and after: over when woken,
// spuriously, or about when the steady clock reaches `deadline`, possibly a
// little before it. It never reads the wall clock, so setting the system's
// time cannot stretch it. One file per platform: deadline_wait_posix.cpp,
// deadline_wait_windows.cpp.
void WaitOnceForDeadline(std::condition_variable& wake, std::unique_lock<std::mutex>& lock,
                         std::chrono::steady_clock::time_point deadline);

// Waits on `wake`, with `lock` held around every check, until `stop()`
// holds or the steady clock has reached `deadline`. True when the deadline
// was reached; false when stopped, which wins over a deadline reached at the
// same moment.
template <class Stop>
bool WaitForDeadline(std::condition_variable& wake, std::unique_lock<std::mutex>& lock,
                     std::chrono::steady_clock::time_point deadline, Stop stop)
{
    for (;;) {
        if (stop())
            return false;
        if (std::chrono::steady_clock::now() >= deadline)
            return true;
        WaitOnceForDeadline(wake, lock, deadline);
    }
}

// Sleeps until the steady clock has reached `deadline`. A sleep_for is
// relative on every platform here (mingw-w64: nanosleep, a Sleep of whole
// milliseconds, rounded down), so it needs no platform file.
inline void SleepUntil(std::chrono::steady_clock::time_point deadline)
{
    for (auto now = std::chrono::steady_clock::now(); now < deadline;
         now = std::chrono::steady_clock::now())
        std::this_thread::sleep_for(deadline - now);
}
