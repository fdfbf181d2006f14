// The worker that times the optical transmission. It never touches a window:
// every screen change goes to the dialog, which applies it on the GUI thread.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include <wx/thread.h>

class ScreenProgrammerDialog;

// Makes the calling thread more urgent to the scheduler for as long as it
// lives, where the system allows it (a privileged user or a nice limit),
// and quietly changes nothing where it does not. On a busy machine a late
// wake-up of the timing or the drawing thread becomes a wrong cell length.
class UrgentThread {
public:
    UrgentThread();
    ~UrgentThread();
    UrgentThread(const UrgentThread&) = delete;
    UrgentThread& operator=(const UrgentThread&) = delete;

private:
    int m_thread;
    int m_previousNice;
    bool m_raised = false;
};

class ScreenProgrammerThread : public wxThread {
public:
    explicit ScreenProgrammerThread(ScreenProgrammerDialog* dialog);

    // GUI thread. Start always begins a new run from the countdown, even
    // when the one before it has not noticed its Stop yet.
    void Start(const std::vector<uint8_t>& image);
    void Stop();
    bool IsRunning() const { return m_running; }

    // GUI thread: the run whose updates the dialog still shows; updates of
    // an earlier run arrive late and are dropped.
    uint64_t CurrentRun() const;
    // GUI thread: the swap with this number is on the screen.
    void SwapShown(uint64_t swap);

protected:
    ExitCode Entry() override;
    void OnDelete() override;

private:
    using Clock = std::chrono::steady_clock;

    // Each returns false when the run is to end: Stop, a new Start, or the
    // dialog closing.
    bool WaitForStart(uint64_t& run, std::vector<uint8_t>& image);
    bool Transmit(uint64_t run, const std::vector<uint8_t>& image);
    bool WaitUntil(Clock::time_point deadline, uint64_t run);
    bool ShowSwap(bool reset);
    void Finish(uint64_t run);

    std::atomic<bool> m_running;
    int32_t m_step = 0;
    int32_t m_byteIndex = 0;
    ScreenProgrammerDialog* m_dialog;

    // Guards what follows and wakes the worker for a Start, a Stop, a drawn
    // swap or the end.
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    uint64_t m_run = 0;
    std::vector<uint8_t> m_startImage;
    bool m_startPending = false;
    bool m_endRequested = false;
    uint64_t m_swapsPosted = 0;
    uint64_t m_swapsShown = 0;
};
