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
        wake.wait_until(lock, deadline);
    }
}

// Sleeps until the steady clock has reached `deadline`.
inline void SleepUntil(std::chrono::steady_clock::time_point deadline)
{
    for (auto now = std::chrono::steady_clock::now(); now < deadline;
         now = std::chrono::steady_clock::now())
        std::this_thread::sleep_for(deadline - now);
}
