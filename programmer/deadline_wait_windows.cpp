// A condition's timed wait that follows the steady clock on Windows, where
// the C++ library's would follow the wall clock.
//
// What std::condition_variable::wait_until(lock, steady deadline) does with
// mingw-w64's libstdc++ 12 and winpthreads 10 (as installed: the headers
// under /usr/lib/gcc/x86_64-w64-mingw32/12-posix/include/c++ and
// /usr/x86_64-w64-mingw32/include, and libwinpthread.a):
//   - bits/c++config.h leaves _GLIBCXX_USE_PTHREAD_COND_CLOCKWAIT undefined,
//     so <condition_variable> has no steady_clock overload; the generic one
//     moves the deadline onto system_clock (its __clock_t) and calls
//     __gthread_cond_timedwait, which is pthread_cond_timedwait;
//   - winpthreads (cond.c, misc.c) turns that absolute time into a timeout
//     with _pthread_rel_time_in_ms, which subtracts GetSystemTimeAsFileTime:
//     the wall clock as of its last tick, from a deadline that libstdc++
//     placed with clock_gettime(CLOCK_REALTIME), the precise wall clock
//     (GetSystemTimePreciseAsFileTime). The wait is longer by their
//     difference, up to a tick, and a clock set between the two readings
//     stretches or cuts it by as much as the clock moved;
//   - the wait itself (_pthread_wait_for_single_object and ..._multiple_...)
//     waits on again after a timeout until GetTickCount64 has counted it
//     out, and that count moves in whole system ticks (10 to 16 ms, as
//     Windows documents it), so a timed wait can end up to a tick late.
// So no timed wait of winpthreads is used here. The worker's holds go
// ScreenProgrammerThread::WaitUntil -> WaitForDeadline (deadline_wait.h,
// which reads the steady clock, QueryPerformanceCounter, after every wake)
// -> WaitOnceForDeadline below: a thread-pool timer (SetThreadpoolTimer, a
// kernel timer with a due time relative to now, computed from the steady
// clock) wakes the condition a little before the deadline, taking the mutex
// so that the wake cannot fall between the caller's check and its wait; the
// wait itself is the untimed std::condition_variable::wait (winpthreads'
// pthread_cond_wait), which any notify ends at once; and the last stretch
// is spun out with the mutex free, as the clock's reading there is what
// counts. The worker's other waits (for a Start, for a swap drawn on the
// GUI thread) are untimed.
#include "programmer/deadline_wait.h"

#include <algorithm>

#include <windows.h>

namespace {

using Clock = std::chrono::steady_clock;

// A system timer (1 ms while a transmission runs, see urgent_thread.h) may
// fire up to a tick after its due time: it is set this much early, and the
// rest is spun.
constexpr auto kSpunStretch = std::chrono::milliseconds(2);

struct Waker {
    std::condition_variable* wake;
    std::mutex* mutex;
};

VOID CALLBACK Ring(PTP_CALLBACK_INSTANCE, PVOID context, PTP_TIMER)
{
    const auto* waker = static_cast<const Waker*>(context);
    const std::lock_guard<std::mutex> hold(*waker->mutex);
    waker->wake->notify_all();
}

// A due time relative to now, in the 100 ns units of a negative FILETIME.
FILETIME DueIn(Clock::duration wait)
{
    using Units = std::chrono::duration<LONGLONG, std::ratio<1, 10000000>>;
    const LONGLONG units = std::chrono::duration_cast<Units>(wait).count();
    ULARGE_INTEGER due;
    due.QuadPart = static_cast<ULONGLONG>(-std::max<LONGLONG>(units, 1));
    return {due.LowPart, due.HighPart};
}

}  // namespace

void WaitOnceForDeadline(std::condition_variable& wake, std::unique_lock<std::mutex>& lock,
                         Clock::time_point deadline)
{
    const Clock::duration left = deadline - Clock::now();
    Waker waker{&wake, lock.mutex()};
    PTP_TIMER timer = left > kSpunStretch ? CreateThreadpoolTimer(Ring, &waker, nullptr) : nullptr;
    if (timer == nullptr) {
        // The last stretch, or no timer to be had: the caller reads the
        // clock again at once, and a Stop or Start meanwhile takes the mutex.
        lock.unlock();
        std::this_thread::yield();
        lock.lock();
        return;
    }
    FILETIME due = DueIn(left - kSpunStretch);
    SetThreadpoolTimer(timer, &due, 0, 0);
    wake.wait(lock);
    // The timer's callback takes the mutex: it has to be free while the
    // callback is waited for.
    lock.unlock();
    SetThreadpoolTimer(timer, nullptr, 0, 0);
    WaitForThreadpoolTimerCallbacks(timer, TRUE);
    CloseThreadpoolTimer(timer);
    lock.lock();
}
