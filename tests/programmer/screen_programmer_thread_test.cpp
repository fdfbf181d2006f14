// The transmission worker driven through a display of the test's own, which
// records what the worker posts: no window, no screen, so what is counted is
// what the worker did, not what a gauge happened to show.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "programmer/screen_programmer_thread.h"
#include "programmer/transmission_schedule.h"

namespace {

using Clock = std::chrono::steady_clock;

class RecordingDisplay : public TransmissionDisplay {
public:
    // Waits until the worker has posted `cells` as begun, or the run ended.
    bool WaitForProgress(int cells, std::chrono::milliseconds timeout)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, timeout, [&] {
            return m_finished || (!m_progress.empty() && m_progress.back() >= cells);
        });
    }
    // Waits until the run ended, and tells whether it ended done.
    std::optional<bool> WaitForEnd(std::chrono::milliseconds timeout)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_changed.wait_for(lock, timeout, [&] { return m_finished.has_value(); }))
            return std::nullopt;
        return m_finished;
    }
    std::vector<int> Progress() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_progress;
    }

    void PostStatus(uint64_t, const std::string&) override {}
    void PostProgress(uint64_t, int cellsBegun) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_progress.push_back(cellsBegun);
        m_changed.notify_all();
    }
    void PostFinished(uint64_t, int, bool done) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_finished = done;
        m_changed.notify_all();
    }
    // Every swap on the screen at its deadline.
    std::optional<Clock::time_point> ShowSwap(bool, const SwapTarget& target) override
    {
        return target.deadline;
    }
    void PostSwap(uint64_t, bool) override {}
    FrameClock* FrameClockForRun() override { return nullptr; }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<int> m_progress;
    std::optional<bool> m_finished;
};

// The gauge follows the cells a few times a second, but the last cell is
// posted at once and before the run ends: a Stop pressed on seeing the
// gauge full then finds the last cell begun, and the run ends Done.
TEST(ScreenProgrammerThreadTest, PostsTheLastCellAtOnceAndAStopThenEndsDone)
{
    const std::vector<uint8_t> image{0x57, 0x81};
    const int cells = static_cast<int>(image.size() * kCellsPerByte);
    RecordingDisplay display;
    {
        ScreenProgrammerThread worker(display);
        ASSERT_EQ(worker.Create(), wxTHREAD_NO_ERROR);
        ASSERT_EQ(worker.Run(), wxTHREAD_NO_ERROR);
        worker.Start(image);
        const auto generous = std::chrono::milliseconds(TransmissionLengthMs(image) * 2 + 5000);
        ASSERT_TRUE(display.WaitForProgress(cells, generous));
        // The last cell, a 1 bit, lasts 100 ms from here.
        EXPECT_FALSE(worker.Stop());
        EXPECT_EQ(display.WaitForEnd(generous), std::optional<bool>(true));
        worker.Delete();
    }
    const std::vector<int> progress = display.Progress();
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), cells);
    // A few times a second, not once a cell.
    EXPECT_LT(progress.size(), static_cast<std::size_t>(cells / 2));
}

}  // namespace
