// Raises the calling thread ahead of ordinary programs for as long as an
// object of this class lives.
#pragma once

// Sets the calling thread's nice value to -10 for its lifetime and restores
// the old value after. Linux gives a thread with a lower nice value a larger
// share of a busy processor and wakes it sooner, so a late wake-up of the
// timing, drawing or sensing thread, which becomes a wrong cell length,
// grows rarer. Lowering a nice value needs CAP_SYS_NICE or a raised
// RLIMIT_NICE (for example from /etc/security/limits.conf); where neither
// is had, as for an ordinary user, the desktop's RealtimeKit service is
// asked over the system bus to lower it (as far toward -10 as it grants:
// its MinNiceLevel). Where none of them lets it, the object changes
// nothing, and the transmission relies on its deadlines alone.
//
// On Windows (urgent_thread_windows.cpp) the thread's priority is raised
// within the process's class instead, and the system timer runs at 1 ms for
// the object's lifetime, so that a wait on a deadline wakes within a
// millisecond of it rather than at the next 15.6 ms tick.
class UrgentThread {
public:
    UrgentThread();
    ~UrgentThread();
    UrgentThread(const UrgentThread&) = delete;
    UrgentThread& operator=(const UrgentThread&) = delete;

private:
    int m_thread;  // the thread's id
    int m_previousNice;  // on Windows, the thread's priority
    bool m_raised = false;
};
