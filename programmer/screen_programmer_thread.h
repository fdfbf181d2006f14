// The worker that times the optical transmission, and the display it reports
// to. It never calls the toolkit: it paints each swap through the display's
// own connection where there is one, and every other screen change goes to
// the display, which applies it on the GUI thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <wx/thread.h>

#include "programmer/frame_clock.h"
#include "programmer/panel_watch.h"
#include "programmer/transmission_schedule.h"

// What the worker reports to: the transmission panel and the texts around it.
// The worker calls every member on its own thread and never waits for the GUI
// thread except through ShowSwap. Each Post member only queues its update for
// the GUI thread, which applies it only while `run` is still the worker's
// CurrentRun, so an update of a stopped or restarted run is dropped.
class TransmissionDisplay {
public:
    using Clock = std::chrono::steady_clock;

    // Worker thread: a new status text ("Starting in...3", "Programming...").
    virtual void PostStatus(uint64_t run, const std::string& text) = 0;
    // Worker thread: the cells of the run begun so far.
    virtual void PostProgress(uint64_t run, int cellsBegun) = 0;
    // Worker thread: the run ended, done when every cell went out on time,
    // failed otherwise, with the cells it had begun. Not posted for a run
    // that was stopped or restarted.
    virtual void PostFinished(uint64_t run, int cellsBegun, bool done) = 0;
    // Worker thread: the run ended failed for this reason, with the cells it
    // had begun; as PostFinished, not posted for a run stopped or restarted.
    virtual void PostFailed(uint64_t run, int cellsBegun, RunFailure)
    {
        PostFinished(run, cellsBegun, false);
    }
    // When a swap is due: at a deadline, and on a run timed by the screen's
    // frames, in a frame of its clock, which begins at the deadline.
    struct SwapTarget {
        Clock::time_point deadline;
        std::optional<uint64_t> frame;
    };
    // Worker thread: the screen's frame clock for the run about to begin, or
    // nothing where none answers; it lives as long as the display.
    virtual FrameClock* FrameClockForRun() = 0;
    // Worker thread: the watch over the panel's visibility for the run
    // about to begin, or nothing where none can watch; it lives as long as
    // the display.
    virtual PanelWatch* PanelWatchForRun() { return nullptr; }
    // Worker thread: puts a swap on the screen (back to the idle phase, or to
    // the other one) and returns when it was shown (in its target frame or
    // later, on a frame-timed run) or when the display server had it, or
    // nothing when the display is closing. It may paint through the frame
    // clock or on a display connection of its own, on the worker thread, or
    // hand the swap to the GUI thread with
    // ScreenProgrammerThread::ShowSwapOnGuiThread.
    virtual std::optional<Clock::time_point> ShowSwap(bool reset, const SwapTarget& target) = 0;
    // Worker thread, from ShowSwapOnGuiThread: queues the swap numbered `swap`
    // for the GUI thread, which draws it and then tells the worker's
    // SwapShown, on the GUI thread.
    virtual void PostSwap(uint64_t swap, bool reset) = 0;

protected:
    ~TransmissionDisplay() = default;
};

class ScreenProgrammerThread : public wxThread {
public:
    using Clock = TransmissionDisplay::Clock;

    // The display outlives the thread: it deletes the thread before it ends.
    explicit ScreenProgrammerThread(TransmissionDisplay& display);

    // GUI thread. Start always begins a new run from the countdown, even
    // when the one before it has not noticed its Stop yet.
    void Start(const std::vector<uint8_t>& image);
    // GUI thread: ends the run at once and returns true, unless its last
    // cell has begun. The image has then gone out whole: the cell runs to its
    // end and the run ends Done, as it would have without the Stop.
    bool Stop();

    // GUI thread: the run whose updates the display still shows; updates of
    // an earlier run arrive late and are dropped.
    uint64_t CurrentRun() const;
    // GUI thread: the swap with this number is on the screen.
    void SwapShown(uint64_t swap);
    // Worker thread: hands a swap to the GUI thread through the display's
    // PostSwap and waits until it is on the screen; returns when it was, or
    // nothing when the display is closing.
    std::optional<Clock::time_point> ShowSwapOnGuiThread(bool reset);

protected:
    ExitCode Entry() override;
    void OnDelete() override;

private:
    // How far a run got: to its end, to a swap drawn too late for the timer
    // to read its cell safely, to a moment the panel may not have been
    // wholly on the screen (why: m_hidden), or to a Stop, a new Start or the
    // display's end.
    enum class Outcome { Completed, Late, Hidden, Interrupted };

    bool WaitForStart(uint64_t& run, std::vector<uint8_t>& image);
    Outcome Transmit(uint64_t run, const std::vector<uint8_t>& image);
    Outcome TransmitAtDeadlines(uint64_t run, const std::vector<TransmissionCell>& cells,
                                Clock::time_point deadline);
    Outcome TransmitInFrames(uint64_t run, const std::vector<TransmissionCell>& cells,
                             FrameClock& clock, FrameClock::Frame first);
    void BeginCell(uint64_t run, std::size_t cell, std::size_t cells);
    Outcome ShowCellSwap(const TransmissionDisplay::SwapTarget& target);
    void BeginLastCell(uint64_t run);
    void ShowProgress(uint64_t run, int cellsBegun, bool last);
    bool WaitUntil(Clock::time_point deadline, uint64_t run);
    void Finish(uint64_t run, Outcome outcome);
    // Whether the panel may have left the screen since the run began.
    bool PanelHidden();

    // Worker thread only: the cells of the current run begun so far, and
    // when the gauge was last told.
    int m_cellsBegun = 0;
    Clock::time_point m_progressShownAt;
    // When the latest swap was shown.
    Clock::time_point m_lastSwapShownAtFrame;
    // The current run's watch, and what it found.
    PanelWatch* m_watch = nullptr;
    RunFailure m_hidden = RunFailure::kLate;
    TransmissionDisplay& m_display;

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
