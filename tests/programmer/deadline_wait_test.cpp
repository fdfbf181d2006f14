// The transmission's waits: never over before the steady clock has reached
// the deadline, however often the wait is woken, and over at once when
// stopped.
#include "programmer/deadline_wait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;

// From none to a few timer ticks of Windows; each is waited several times,
// as an early wake-up, where the library makes one, comes now and then.
const std::vector<microseconds> kWaits = {
    microseconds(0), microseconds(1), microseconds(100), microseconds(900),
    microseconds(1000), microseconds(1500), microseconds(2000), microseconds(16000),
};
constexpr int kRounds = 20;

// Wakes the waiter every 200 microseconds with nothing to stop it for, as
// the worker is woken by a Start, a drawn swap or a Stop of another run.
class Pester {
public:
    Pester(std::mutex& mutex, std::condition_variable& wake)
        : m_thread([this, &mutex, &wake] {
              while (!m_done) {
                  {
                      std::lock_guard<std::mutex> lock(mutex);
                      wake.notify_all();
                  }
                  std::this_thread::sleep_for(microseconds(200));
              }
          })
    {
    }
    ~Pester()
    {
        m_done = true;
        m_thread.join();
    }

private:
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

}  // namespace

TEST(DeadlineWait, NeverReturnsBeforeTheDeadlineWhenWokenForNothing)
{
    std::mutex mutex;
    std::condition_variable wake;
    const Pester pester(mutex, wake);
    for (const microseconds wait : kWaits) {
        for (int round = 0; round < kRounds; ++round) {
            std::unique_lock<std::mutex> lock(mutex);
            const Clock::time_point deadline = Clock::now() + wait;
            EXPECT_TRUE(WaitForDeadline(wake, lock, deadline, [] { return false; }));
            const Clock::time_point returned = Clock::now();
            EXPECT_GE(returned, deadline)
                << "a wait of " << wait.count() << " us returned "
                << std::chrono::duration<double, std::micro>(deadline - returned).count()
                << " us early";
        }
    }
}

TEST(DeadlineWait, EndsAtItsDeadlineWithNobodyToWakeIt)
{
    // Nothing notifies the condition: the wait's own timer has to end it.
    // Given far longer than any timer takes, so that only a wait that is
    // never woken fails; the waiter is then let go for the test to end.
    std::mutex mutex;
    std::condition_variable wake;
    bool released = false;
    std::atomic<bool> reached{false};
    std::thread waiter([&] {
        std::unique_lock<std::mutex> lock(mutex);
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(30);
        reached = WaitForDeadline(wake, lock, deadline, [&] { return released; });
    });
    const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(10);
    while (!reached && Clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(reached) << "a 30 ms wait was still waiting after 10 s";
    {
        std::lock_guard<std::mutex> lock(mutex);
        released = true;
        wake.notify_all();
    }
    waiter.join();
}

TEST(DeadlineWait, StopsBeforeTheDeadlineWhenToldTo)
{
    std::mutex mutex;
    std::condition_variable wake;
    bool stopped = false;
    // Far enough that only the stop can end the wait.
    const Clock::time_point deadline = Clock::now() + std::chrono::minutes(10);
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::lock_guard<std::mutex> lock(mutex);
        stopped = true;
        wake.notify_all();
    });
    std::unique_lock<std::mutex> lock(mutex);
    EXPECT_FALSE(WaitForDeadline(wake, lock, deadline, [&] { return stopped; }));
    EXPECT_TRUE(stopped);
    EXPECT_LT(Clock::now(), deadline);
    lock.unlock();
    stopper.join();
}

TEST(DeadlineWait, AStopWinsOverADeadlineAlreadyPassed)
{
    std::mutex mutex;
    std::condition_variable wake;
    std::unique_lock<std::mutex> lock(mutex);
    const Clock::time_point past = Clock::now() - std::chrono::milliseconds(5);
    EXPECT_FALSE(WaitForDeadline(wake, lock, past, [] { return true; }));
    EXPECT_TRUE(WaitForDeadline(wake, lock, past, [] { return false; }));
}

TEST(DeadlineWait, SleepNeverEndsBeforeTheDeadline)
{
    for (const microseconds wait : kWaits) {
        for (int round = 0; round < kRounds; ++round) {
            const Clock::time_point deadline = Clock::now() + wait;
            SleepUntil(deadline);
            const Clock::time_point returned = Clock::now();
            EXPECT_GE(returned, deadline)
                << "a sleep of " << wait.count() << " us returned "
                << std::chrono::duration<double, std::micro>(deadline - returned).count()
                << " us early";
        }
    }
}
