// A thread raised above the process's ordinary threads, and the system
// timer at its finest, for as long as the object lives.
#include "programmer/urgent_thread.h"

#include <windows.h>
#include <mmsystem.h>

namespace {

// Above every ordinary thread of ordinary programs, short of the
// time-critical level that could starve the rest of the desktop. It needs no
// privilege.
constexpr int kUrgentPriority = THREAD_PRIORITY_HIGHEST;
constexpr UINT kTimerPeriodMs = 1;

// The system counts timeBeginPeriod and timeEndPeriod in pairs; a period it
// refused must not be ended. What it can do never changes while it runs.
bool TimerPeriodAvailable()
{
    TIMECAPS caps{};
    return timeGetDevCaps(&caps, sizeof caps) == MMSYSERR_NOERROR &&
           caps.wPeriodMin <= kTimerPeriodMs && kTimerPeriodMs <= caps.wPeriodMax;
}

}  // namespace

// GetCurrentThread names the calling thread, so the object is made and
// destroyed on the thread it raises (a local of the worker's, a member of a
// window of the GUI thread); the id checks it.
UrgentThread::UrgentThread()
    : m_thread(static_cast<int>(GetCurrentThreadId())),
      m_previousNice(GetThreadPriority(GetCurrentThread()))
{
    if (TimerPeriodAvailable())
        timeBeginPeriod(kTimerPeriodMs);
    if (m_previousNice == THREAD_PRIORITY_ERROR_RETURN || m_previousNice >= kUrgentPriority)
        return;
    m_raised = SetThreadPriority(GetCurrentThread(), kUrgentPriority) != FALSE;
}

UrgentThread::~UrgentThread()
{
    if (m_raised && static_cast<int>(GetCurrentThreadId()) == m_thread)
        SetThreadPriority(GetCurrentThread(), m_previousNice);
    if (TimerPeriodAvailable())
        timeEndPeriod(kTimerPeriodMs);
}
