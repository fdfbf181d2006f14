// The transmission worker: countdown, then every cell of the image held to
// its deadline, with each swap on the screen before its hold begins.
#include "programmer/screen_programmer_thread.h"

#include <cerrno>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

#include "programmer/screen_programmer_dialog.h"
#include "programmer/transmission_schedule.h"

namespace {

// Well ahead of ordinary programs, short of the range kept for the system.
constexpr int kUrgentNice = -10;

}  // namespace

UrgentThread::UrgentThread() : m_thread(static_cast<int>(gettid()))
{
    errno = 0;
    m_previousNice = getpriority(PRIO_PROCESS, static_cast<id_t>(m_thread));
    if (errno != 0 || m_previousNice <= kUrgentNice)
        return;
    m_raised = setpriority(PRIO_PROCESS, static_cast<id_t>(m_thread), kUrgentNice) == 0;
}

UrgentThread::~UrgentThread()
{
    if (m_raised)
        setpriority(PRIO_PROCESS, static_cast<id_t>(m_thread), m_previousNice);
}

ScreenProgrammerThread::ScreenProgrammerThread(ScreenProgrammerDialog* dialog)
    // Joinable, not detached: Delete waits for a joinable thread to end on
    // every platform, but returns at once for a detached one on POSIX, which
    // would leave the worker calling a destroyed dialog.
    : wxThread(wxTHREAD_JOINABLE), m_running(false), m_dialog(dialog)
{
}

void ScreenProgrammerThread::Start(const std::vector<uint8_t>& image)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_startImage = image;
    m_startPending = true;
    ++m_run;
    m_running = true;
    m_wake.notify_all();
}

void ScreenProgrammerThread::Stop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_startPending = false;
    ++m_run;
    m_running = false;
    m_wake.notify_all();
}

uint64_t ScreenProgrammerThread::CurrentRun() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_run;
}

void ScreenProgrammerThread::SwapShown(uint64_t swap)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_swapsShown = swap;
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
        if (Transmit(run, image))
            Finish(run);
        if (TestDestroy())
            return 0;
        // After a Stop the panel may be left inverted; the next Start must
        // begin from the idle phase.
        if (!ShowSwap(true))
            return 0;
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

bool ScreenProgrammerThread::Transmit(uint64_t run, const std::vector<uint8_t>& image)
{
    // Every hold ends at a deadline counted from the start of the run, so
    // the time spent drawing a swap shortens its cell's wait instead of
    // lengthening the cell, and a late wake-up never delays the cells after.
    Clock::time_point deadline = Clock::now();
    m_dialog->PostProgress(run, 0);
    for (m_step = -kCountdownSteps; m_step < 0; ++m_step) {
        m_dialog->PostStatus(run, "Starting in..." + std::to_string(-m_step));
        deadline += std::chrono::milliseconds(kCountdownStepMs);
        if (!WaitUntil(deadline, run))
            return false;
    }

    const std::vector<TransmissionCell> cells = ScheduleCells(image);
    bool inverted = false;
    for (std::size_t cell = 0; cell < cells.size(); ++cell) {
        m_byteIndex = static_cast<int32_t>(cell / kCellsPerByte);
        m_step = static_cast<int32_t>(cell % kCellsPerByte);
        if (cells[cell].inverted != inverted) {
            inverted = cells[cell].inverted;
            if (!ShowSwap(false))
                return false;
        }
        if (cell == 0)
            m_dialog->PostStatus(run, "Programming...");
        m_dialog->PostProgress(run, static_cast<int>(cell + 1));
        deadline += std::chrono::milliseconds(cells[cell].holdMs);
        if (!WaitUntil(deadline, run))
            return false;
    }
    // The last cell ends with the swap back to idle.
    return !inverted || ShowSwap(false);
}

bool ScreenProgrammerThread::WaitUntil(Clock::time_point deadline, uint64_t run)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const bool interrupted = m_wake.wait_until(
        lock, deadline, [this, run] { return m_endRequested || m_run != run; });
    return !interrupted;
}

bool ScreenProgrammerThread::ShowSwap(bool reset)
{
    uint64_t swap = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        swap = ++m_swapsPosted;
    }
    m_dialog->PostSwap(swap, reset);
    // The end of the dialog wakes this wait too: the GUI thread, waiting in
    // the dialog's destructor, will never draw the swap.
    std::unique_lock<std::mutex> lock(m_mutex);
    m_wake.wait(lock, [this, swap] { return m_endRequested || m_swapsShown >= swap; });
    return !m_endRequested;
}

void ScreenProgrammerThread::Finish(uint64_t run)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A Stop or Start pressed during the last hold has the last word.
        if (m_run != run)
            return;
        m_running = false;
    }
    m_dialog->PostDone(run);
}
