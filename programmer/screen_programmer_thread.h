// The worker that times the optical transmission. It never calls the toolkit:
// it paints each swap through the dialog's own display connection where
// there is one, and every other screen change goes to the dialog, which
// applies it on the GUI thread.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include <wx/thread.h>

class ScreenProgrammerDialog;

class ScreenProgrammerThread : public wxThread {
public:
    using Clock = std::chrono::steady_clock;

    explicit ScreenProgrammerThread(ScreenProgrammerDialog* dialog);

    // GUI thread. Start always begins a new run from the countdown, even
    // when the one before it has not noticed its Stop yet.
    void Start(const std::vector<uint8_t>& image);
    // GUI thread: ends the run at once and returns true, unless its last
    // cell has begun. The image has then gone out whole: the cell runs to its
    // end and the run ends Done, as it would have without the Stop.
    bool Stop();
    // A run has been started and has not ended yet.
    bool IsSending() const { return m_running; }

    // GUI thread: the run whose updates the dialog still shows; updates of
    // an earlier run arrive late and are dropped.
    uint64_t CurrentRun() const;
    // GUI thread: the swap with this number is on the screen.
    void SwapShown(uint64_t swap);
    // Worker thread: hands a swap to the GUI thread and waits until it is on
    // the screen; returns when it was, or nothing when the dialog is closing.
    std::optional<Clock::time_point> ShowSwapOnGuiThread(bool reset);

protected:
    ExitCode Entry() override;
    void OnDelete() override;

private:
    // How far a run got: to its end, to a swap drawn too late for the timer
    // to read its cell safely, or to a Stop, a new Start or the dialog's end.
    enum class Outcome { Completed, Late, Interrupted };

    bool WaitForStart(uint64_t& run, std::vector<uint8_t>& image);
    Outcome Transmit(uint64_t run, const std::vector<uint8_t>& image);
    Outcome ShowCellSwap(Clock::time_point deadline);
    void BeginLastCell(uint64_t run);
    void ShowProgress(uint64_t run, int cellsBegun, bool last);
    bool WaitUntil(Clock::time_point deadline, uint64_t run);
    // When the swap was on the screen; nothing when the dialog is closing.
    std::optional<Clock::time_point> ShowSwap(bool reset, Clock::time_point deadline);
    void Finish(uint64_t run, Outcome outcome);

    std::atomic<bool> m_running;
    // Worker thread only: the cells of the current run begun so far, and
    // when the gauge was last told.
    int m_cellsBegun = 0;
    Clock::time_point m_progressShownAt;
    ScreenProgrammerDialog* m_dialog;

    // Guards what follows and wakes the worker for a Start, a Stop, a drawn
    // swap or the end.
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    uint64_t m_run = 0;
    std::vector<uint8_t> m_startImage;
    bool m_startPending = false;
    bool m_lastCellBegun = false;
    bool m_endRequested = false;
    uint64_t m_swapsPosted = 0;
    uint64_t m_swapsShown = 0;
    Clock::time_point m_lastSwapShownAt;
};
