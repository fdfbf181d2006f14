// A condition's timed wait on the steady clock, as the C++ library makes it
// on Linux.
#include "programmer/deadline_wait.h"

// libstdc++ waits on a steady_clock deadline with pthread_cond_clockwait on
// CLOCK_MONOTONIC when the C library has it (glibc 2.30 and later); without
// it, wait_until would turn the deadline into one on the wall clock.
#if defined(__GLIBCXX__) && !defined(_GLIBCXX_USE_PTHREAD_COND_CLOCKWAIT)
#error "this libstdc++ waits for steady_clock deadlines on the wall clock"
#endif

void WaitOnceForDeadline(std::condition_variable& wake, std::unique_lock<std::mutex>& lock,
                         std::chrono::steady_clock::time_point deadline)
{
    wake.wait_until(lock, deadline);
}
