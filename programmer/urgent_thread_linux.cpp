// A thread's nice value raised for a while, where the system permits it.
#include "programmer/urgent_thread.h"

#include <cerrno>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// Well ahead of ordinary programs, short of the range kept for the system.
constexpr int kUrgentNice = -10;

}  // namespace

// On Linux a thread's nice value is its own: PRIO_PROCESS with a thread id
// changes that thread alone, not the whole process.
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
