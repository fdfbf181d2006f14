// The test light sensor as a program of its own, so that nothing but the
// editor runs in the editor's process. It reads two spots of one screen row
// through an X connection of its own, as the timer's sensor reads the flash
// panel, and appends to a file every colour swap it sees with its time on
// the monotonic clock, which every process on the machine shares. Beside it
// a witness per processor does nothing but sleep at real-time priority: how
// late it wakes is how long the machine itself stalled.
//
//   light_sensor FILE LEFT_X RIGHT_X Y
//
// Lines written (times in nanoseconds of the monotonic clock):
//   priority SAMPLER WITNESS      how urgent its threads could be made
//   ready WHEN                    after the first screen read
//   swap WHEN INVERTED LAST_BEFORE
//   stall PROCESSOR WHEN LATE_NS  a witness woke LATE_NS late at WHEN
// It runs until SIGTERM.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include "tests/programmer/light_level.h"

namespace {

using Clock = std::chrono::steady_clock;

// Often enough that a swap is timed to a fraction of a millisecond; the
// sleep between reads keeps the sensor far from holding a whole processor.
constexpr auto kSamplePeriod = std::chrono::microseconds(250);
// The witnesses' sleep, and the least lateness they report.
constexpr auto kWitnessSleep = std::chrono::milliseconds(1);
constexpr auto kShortestStall = std::chrono::milliseconds(4);
// Real-time priorities: the witness above the sampler, both above every
// ordinary program, the editor and the X server included.
constexpr int kSamplerPriority = 50;
constexpr int kWitnessPriority = 60;

std::atomic<bool> g_stop{false};
int g_out = -1;

long long Nanoseconds(Clock::time_point when)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(when.time_since_epoch()).count();
}

// One line in one write: the file is opened for appending, so lines of the
// sampler and the witnesses never mix.
void WriteLine(const std::string& line)
{
    const std::string whole = line + "\n";
    if (write(g_out, whole.data(), whole.size()) < 0)
        g_stop = true;
}

// Real-time where permitted, else a nice value ahead of ordinary programs.
const char* MakeUrgent(int priority)
{
    sched_param param{};
    param.sched_priority = priority;
    if (pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0)
        return "fifo";
    if (setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), -10) == 0)
        return "nice-10";
    return "normal";
}

// Both spots lie on one row, so one screen read covers them.
std::optional<bool> ReadPhase(Display* display, int leftX, int rightX, int y)
{
    const int width = rightX - leftX + 1;
    XImage* image = XGetImage(display, DefaultRootWindow(display), leftX, y,
                              static_cast<unsigned>(width), 1, AllPlanes, ZPixmap);
    if (image == nullptr)
        return std::nullopt;
    const std::optional<bool> left = IsLight(XGetPixel(image, 0, 0));
    const std::optional<bool> right = IsLight(XGetPixel(image, width - 1, 0));
    XDestroyImage(image);
    if (!left || !right || *left == *right)
        return std::nullopt;
    return *left;  // the inverted phase has the light half on the left
}

void Sample(Display* display, int leftX, int rightX, int y, const char* witnessPriority)
{
    WriteLine(std::string("priority ") + MakeUrgent(kSamplerPriority) + " " + witnessPriority);
    std::optional<bool> shown;
    Clock::time_point shownWhen;
    bool ready = false;
    while (!g_stop) {
        const Clock::time_point when = Clock::now();
        const std::optional<bool> phase = ReadPhase(display, leftX, rightX, y);
        if (!ready) {
            WriteLine("ready " + std::to_string(Nanoseconds(when)));
            ready = true;
        }
        if (phase && shown && *phase != *shown)
            WriteLine("swap " + std::to_string(Nanoseconds(when)) + " " + (*phase ? "1" : "0") +
                      " " + std::to_string(Nanoseconds(shownWhen)));
        if (phase) {
            shown = phase;
            shownWhen = when;
        }
        std::this_thread::sleep_for(kSamplePeriod);
    }
}

void Witness(unsigned processor)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(processor, &set);
    pthread_setaffinity_np(pthread_self(), sizeof set, &set);
    Clock::time_point wake = Clock::now();
    while (!g_stop) {
        wake += kWitnessSleep;
        std::this_thread::sleep_until(wake);
        const Clock::time_point woke = Clock::now();
        if (woke - wake >= kShortestStall)
            WriteLine("stall " + std::to_string(processor) + " " + std::to_string(Nanoseconds(woke)) +
                      " " + std::to_string(Nanoseconds(woke) - Nanoseconds(wake)));
        // After a stall it starts afresh rather than waking at once for
        // every period it missed.
        if (woke - wake > kWitnessSleep)
            wake = woke;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: light_sensor FILE LEFT_X RIGHT_X Y\n");
        return 2;
    }
    const int leftX = std::atoi(argv[2]), rightX = std::atoi(argv[3]), y = std::atoi(argv[4]);
    if (rightX < leftX)
        return 2;
    g_out = open(argv[1], O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (g_out < 0)
        return 1;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return 1;

    // SIGTERM is taken by the main thread alone, which then ends the others.
    sigset_t terminate;
    sigemptyset(&terminate);
    sigaddset(&terminate, SIGTERM);
    sigaddset(&terminate, SIGINT);
    pthread_sigmask(SIG_BLOCK, &terminate, nullptr);

    std::atomic<int> witnessesUrgent{0}, witnessesTried{0};
    std::vector<std::thread> witnesses;
    const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned processor = 0; processor < processors; ++processor)
        witnesses.emplace_back([processor, &witnessesUrgent, &witnessesTried] {
            sched_param param{};
            param.sched_priority = kWitnessPriority;
            if (pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0)
                ++witnessesUrgent;
            ++witnessesTried;
            Witness(processor);
        });
    // Told once, so a reader knows whether a quiet witness meant much.
    while (witnessesTried < static_cast<int>(processors))
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    const char* witnessPriority =
        witnessesUrgent == static_cast<int>(processors) ? "fifo" : "not-real-time";
    std::thread sampler(Sample, display, leftX, rightX, y, witnessPriority);

    int signal = 0;
    sigwait(&terminate, &signal);
    g_stop = true;
    sampler.join();
    for (std::thread& witness : witnesses)
        witness.join();
    XCloseDisplay(display);
    close(g_out);
    return 0;
}
