// The transmission worker: countdown, then every cell of the image held to
// its deadline, with each swap on the screen before its hold begins.
#include "programmer/screen_programmer_thread.h"

#include <algorithm>
#include <string>

#include "programmer/frame_clock.h"

#include "programmer/deadline_wait.h"
#include "programmer/transmission_schedule.h"
#include "programmer/urgent_thread.h"

namespace {

// The gauge follows the cells at most this often: a few times a second is
// all an eye can follow, and each change costs the GUI thread a redraw.
constexpr auto kProgressPeriod = std::chrono::milliseconds(250);

// A frame-timed swap is handed to the frame clock at least this long before
// its frame begins, so that a worker woken a little late still queues it in
// time.
constexpr auto kSwapQueuedAhead = std::chrono::milliseconds(20);

}  // namespace

ScreenProgrammerThread::ScreenProgrammerThread(TransmissionDisplay& display)
    // Joinable, not detached: Delete waits for a joinable thread to end on
    // every platform, but returns at once for a detached one on POSIX, which
    // would leave the worker calling a destroyed display.
    : wxThread(wxTHREAD_JOINABLE), m_display(display)
{
}

void ScreenProgrammerThread::Start(const std::vector<uint8_t>& image)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_startImage = image;
    m_startPending = true;
    m_lastCellBegun = false;
    ++m_run;
    m_wake.notify_all();
}

bool ScreenProgrammerThread::Stop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_lastCellBegun)
        return false;
    m_startPending = false;
    ++m_run;
    m_wake.notify_all();
    return true;
}

uint64_t ScreenProgrammerThread::CurrentRun() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_run;
}

void ScreenProgrammerThread::SwapShown(uint64_t swap)
{
    // Taken before the lock, which the worker may hold for a moment.
    const Clock::time_point now = Clock::now();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_swapsShown = swap;
    m_lastSwapShownAt = now;
    m_wake.notify_all();
}

void ScreenProgrammerThread::OnDelete()
{
    // Delete only raises a flag that TestDestroy reads; a worker asleep on
    // the condition has to be woken to see it.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_endRequested = true;
    m_wake.notify_all();
}

wxThread::ExitCode ScreenProgrammerThread::Entry()
{
    const UrgentThread urgent;
    uint64_t run = 0;
    std::vector<uint8_t> image;
    while (WaitForStart(run, image)) {
        const Outcome outcome = Transmit(run, image);
        if (m_watch != nullptr)
            m_watch->End();
        if (TestDestroy())
            return 0;
        // A run that ends early may leave the panel inverted; the next Start
        // must begin from the idle phase, and a failed run shows it idle
        // by the time it reports the failure.
        if (!m_display.ShowSwap(true, {Clock::now(), std::nullopt}))
            return 0;
        Finish(run, outcome);
    }
    return 0;
}

bool ScreenProgrammerThread::WaitForStart(uint64_t& run, std::vector<uint8_t>& image)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Blocking, not polling: an open dialog costs no processor time, and a
    // Start or the end wakes the worker at once.
    m_wake.wait(lock, [this] { return m_endRequested || m_startPending; });
    if (m_endRequested)
        return false;
    m_startPending = false;
    run = m_run;
    image = std::move(m_startImage);
    m_startImage.clear();
    return true;
}

ScreenProgrammerThread::Outcome ScreenProgrammerThread::Transmit(uint64_t run,
                                                                 const std::vector<uint8_t>& image)
{
    // Every hold ends at a deadline counted from the start of the run, so
    // the time spent drawing a swap shortens its cell's wait instead of
    // lengthening the cell, and a late wake-up never delays the cells after.
    Clock::time_point deadline = Clock::now();
    m_cellsBegun = 0;
    m_display.PostProgress(run, 0);
    m_progressShownAt = deadline;
    // Watched from the countdown on, while the user holds the sensor to
    // the panel.
    m_watch = m_display.PanelWatchForRun();
    if (m_watch != nullptr) {
        if (const std::optional<RunFailure> hidden = m_watch->Begin()) {
            m_hidden = *hidden;
            return Outcome::Hidden;
        }
    }
    for (int step = kCountdownSteps; step > 0; --step) {
        m_display.PostStatus(run, "Starting in..." + std::to_string(step));
        deadline += std::chrono::milliseconds(kCountdownStepMs);
        if (!WaitUntil(deadline, run))
            return Outcome::Interrupted;
        if (PanelHidden())
            return Outcome::Hidden;
    }

    const std::vector<TransmissionCell> cells = ScheduleCells(image);
    // The first cells begin with the first frame after the countdown; where
    // no frame clock answers, at the countdown's end.
    FrameClock* clock = m_display.FrameClockForRun();
    const std::optional<FrameClock::Frame> first = clock ? clock->NextFrame() : std::nullopt;
    if (first)
        return TransmitInFrames(run, cells, *clock, *first);
    return TransmitAtDeadlines(run, cells, deadline);
}

ScreenProgrammerThread::Outcome ScreenProgrammerThread::TransmitAtDeadlines(
    uint64_t run, const std::vector<TransmissionCell>& cells, Clock::time_point deadline)
{
    bool inverted = false;
    for (std::size_t cell = 0; cell < cells.size(); ++cell) {
        if (cells[cell].inverted != inverted) {
            inverted = cells[cell].inverted;
            const Outcome swapped = ShowCellSwap({deadline, std::nullopt});
            if (swapped != Outcome::Completed)
                return swapped;
        }
        BeginCell(run, cell, cells.size());
        deadline += std::chrono::milliseconds(cells[cell].holdMs);
        if (!WaitUntil(deadline, run))
            return Outcome::Interrupted;
    }
    // The last cell ends with the swap back to idle.
    if (inverted)
        return ShowCellSwap({deadline, std::nullopt});
    return PanelHidden() ? Outcome::Hidden : Outcome::Completed;
}

ScreenProgrammerThread::Outcome ScreenProgrammerThread::TransmitInFrames(
    uint64_t run, const std::vector<TransmissionCell>& cells, FrameClock& clock,
    FrameClock::Frame first)
{
    // Measured since the clock was made, the countdown's three seconds at
    // least, which leaves the rate no error that counts.
    const Clock::duration period = clock.Period();
    const uint32_t shortCell =
        ShortCellFrames(std::chrono::duration<double, std::milli>(period).count());
    // When a frame begins, told from the latest frame whose beginning is
    // known: the first, then each swap shown on time.
    FrameClock::Frame known = first;
    const auto begins = [&](uint64_t frame) {
        return known.shown + period * static_cast<Clock::rep>(frame - known.number);
    };
    // The worker wakes a little before a swap's frame and hands it to the
    // clock, which puts it on the screen in that frame; what it may do late
    // is only to queue it.
    const Clock::duration wakeEarly = std::max<Clock::duration>(2 * period, kSwapQueuedAhead);

    uint64_t frame = first.number;
    bool inverted = false;
    const auto swapAt = [&](uint64_t at) {
        const Clock::time_point due = begins(at);
        if (!WaitUntil(due - wakeEarly, run))
            return Outcome::Interrupted;
        const Outcome swapped = ShowCellSwap({due, at});
        if (swapped == Outcome::Completed)
            known = {at, m_lastSwapShownAtFrame};
        return swapped;
    };
    for (std::size_t cell = 0; cell < cells.size(); ++cell) {
        if (cells[cell].inverted != inverted) {
            inverted = cells[cell].inverted;
            const Outcome swapped = swapAt(frame);
            if (swapped != Outcome::Completed)
                return swapped;
        }
        BeginCell(run, cell, cells.size());
        frame += CellFrames(cells[cell], shortCell);
    }
    if (inverted)
        return swapAt(frame);
    if (!WaitUntil(begins(frame), run))
        return Outcome::Interrupted;
    return PanelHidden() ? Outcome::Hidden : Outcome::Completed;
}

void ScreenProgrammerThread::BeginCell(uint64_t run, std::size_t cell, std::size_t cells)
{
    if (cell == 0)
        m_display.PostStatus(run, "Programming...");
    // Before the gauge fills: a Stop pressed on seeing it full must find
    // the last cell begun.
    const bool last = cell + 1 == cells;
    if (last)
        BeginLastCell(run);
    ShowProgress(run, static_cast<int>(cell + 1), last);
}

ScreenProgrammerThread::Outcome ScreenProgrammerThread::ShowCellSwap(
    const TransmissionDisplay::SwapTarget& target)
{
    const std::optional<Clock::time_point> shown = m_display.ShowSwap(false, target);
    if (!shown)
        return Outcome::Interrupted;
    m_lastSwapShownAtFrame = *shown;
    // Looked at after every swap, in the cell's hold, and before its
    // lateness: a panel that left the screen explains a late swap too.
    if (PanelHidden())
        return Outcome::Hidden;
    // Where the frame clock tells when the swap was shown, that is judged;
    // elsewhere the swap reached the screen somewhere between its deadline
    // and the moment the X server confirmed it. Only a swap within the
    // limit keeps both ends of every cell close enough for the timer.
    if (*shown - target.deadline > std::chrono::milliseconds(kLateSwapLimitMs))
        return Outcome::Late;
    return Outcome::Completed;
}

void ScreenProgrammerThread::BeginLastCell(uint64_t run)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A Start pressed meanwhile belongs to a run that has not begun at all.
    if (m_run == run)
        m_lastCellBegun = true;
}

void ScreenProgrammerThread::ShowProgress(uint64_t run, int cellsBegun, bool last)
{
    m_cellsBegun = cellsBegun;
    // The last cell shows at once: a Stop pressed on seeing the gauge full
    // must find that cell begun.
    const Clock::time_point now = Clock::now();
    if (!last && now - m_progressShownAt < kProgressPeriod)
        return;
    m_progressShownAt = now;
    m_display.PostProgress(run, cellsBegun);
}

bool ScreenProgrammerThread::WaitUntil(Clock::time_point deadline, uint64_t run)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return WaitForDeadline(m_wake, lock, deadline,
                           [this, run] { return m_endRequested || m_run != run; });
}

std::optional<ScreenProgrammerThread::Clock::time_point>
ScreenProgrammerThread::ShowSwapOnGuiThread(bool reset)
{
    uint64_t swap = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        swap = ++m_swapsPosted;
    }
    m_display.PostSwap(swap, reset);
    // The end of the display wakes this wait too: the GUI thread, waiting in
    // the display's destructor, will never draw the swap.
    std::unique_lock<std::mutex> lock(m_mutex);
    m_wake.wait(lock, [this, swap] { return m_endRequested || m_swapsShown >= swap; });
    if (m_endRequested)
        return std::nullopt;
    return m_lastSwapShownAt;
}

void ScreenProgrammerThread::Finish(uint64_t run, Outcome outcome)
{
    if (outcome == Outcome::Interrupted)
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A Stop pressed before the last cell, or a new Start, has the last
        // word.
        if (m_run != run)
            return;
    }
    // The gauge ends where the run did, whatever it last showed.
    if (outcome == Outcome::Hidden)
        m_display.PostFailed(run, m_cellsBegun, m_hidden);
    else
        m_display.PostFinished(run, m_cellsBegun, outcome == Outcome::Completed);
}

bool ScreenProgrammerThread::PanelHidden()
{
    if (m_watch == nullptr)
        return false;
    const std::optional<RunFailure> hidden = m_watch->Check();
    if (hidden)
        m_hidden = *hidden;
    return hidden.has_value();
}
