// Starts the light sensor program and reads what it wrote.
#include "tests/programmer/light_sensor.h"

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "programmer/screen_programmer.h"
#include "tests/programmer/light_level.h"

// Runs the sensor as a separate process and talks to it only through a temporary file.
// Construction creates the file, spawns the process and polls until a "ready" line appears;
// destruction stops the process before removing the file. Each query in between rereads the whole
// file and parses the lines of its kind, so results grow from call to call. The free functions
// need no such process: they read the phase once over an X connection of their own, or turn swaps
// and stalls already collected into text.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// How long the program may take to start and read the screen once.
constexpr auto kStartTime = std::chrono::seconds(10);

Clock::time_point FromNanoseconds(long long ns)
{
    return Clock::time_point(
        std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(ns)));
}

// The spots lie at a quarter and three quarters of the width, on the same row: a client area of
// 400 by 200 gives (100, 100) and (300, 100) from its corner. Scaling comes after ClientToScreen
// so that the window's position is scaled too.
void SpotsOf(const ScreenProgrammer& panel, wxPoint& left, wxPoint& right)
{
    // In the screen's pixels, which a screen scale makes smaller than the
    // toolkit's units.
    const int scale = static_cast<int>(panel.GetContentScaleFactor());
    const wxSize size = panel.GetClientSize();
    left = panel.ClientToScreen(wxPoint(size.x / 4, size.y / 2)) * scale;
    right = panel.ClientToScreen(wxPoint(size.x * 3 / 4, size.y / 2)) * scale;
}

wxPoint LeftSpot(const ScreenProgrammer& panel)
{
    wxPoint left, right;
    SpotsOf(panel, left, right);
    return left;
}

wxPoint RightSpot(const ScreenProgrammer& panel)
{
    wxPoint left, right;
    SpotsOf(panel, left, right);
    return right;
}

}  // namespace

std::optional<bool> ReadPhaseFromScreen(const ScreenProgrammer& panel)
{
    wxPoint left, right;
    SpotsOf(panel, left, right);
    return ReadPhaseAt(left, right);
}

std::optional<bool> ReadPhaseAt(wxPoint left, wxPoint right)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return std::nullopt;
    std::optional<bool> phase;
    XImage* image = XGetImage(display, DefaultRootWindow(display), left.x, left.y,
                              static_cast<unsigned>(right.x - left.x + 1), 1, AllPlanes, ZPixmap);
    if (image != nullptr) {
        const std::optional<bool> leftLight = IsLight(XGetPixel(image, 0, 0));
        const std::optional<bool> rightLight = IsLight(XGetPixel(image, right.x - left.x, 0));
        XDestroyImage(image);
        // A pixel that is neither clearly light nor dark, or two halves alike, leaves the phase
        // empty. True means the light half is on the left.
        if (leftLight && rightLight && *leftLight != *rightLight)
            phase = *leftLight;
    }
    XCloseDisplay(display);
    return phase;
}

std::string WitnessedLateness(const std::vector<SensedSwap>& swaps,
                              const std::vector<MachineStall>& stalls)
{
    // The timer allows a swap 8 ms late.
    constexpr double kLimitMs = 8.0;
    std::ostringstream text;
    const std::vector<SensedCell> cells = MeasureCells(swaps);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // Counts cells too short as well as too long. A 100 ms cell measured at 110 ms is reported
        // with an uncertainty of 0.25 ms (9.75 > 8), but not with 3 ms (7).
        if (std::fabs(cells[i].ms - cells[i].nominalMs) - cells[i].uncertaintyMs > kLimitMs)
            text << " the sensor saw cell " << i << " last " << cells[i].ms << " ms for "
                 << cells[i].nominalMs << " ms (uncertainty " << cells[i].uncertaintyMs << " ms);";
    }
    // Reads of the screen that took longer than the limit around a swap: the
    // X server, or the machine, held the sensor up as it held the swap.
    for (std::size_t i = 0; i < swaps.size(); ++i) {
        const double gapMs =
            std::chrono::duration<double, std::milli>(swaps[i].when - swaps[i].lastBefore).count();
        if (gapMs > kLimitMs)
            text << " the sensor's reads of the screen stalled " << gapMs << " ms at swap " << i
                 << ";";
    }
    for (const MachineStall& stall : stalls) {
        if (stall.ms > kLimitMs)
            text << " a witness saw the machine stall " << stall.ms << " ms on processor "
                 << stall.processor << ";";
    }
    return text.str();
}

// The spots are worked out once, here; a panel moved afterwards is not followed.
LightSensor::LightSensor(const ScreenProgrammer& panel)
    : LightSensor(LeftSpot(panel), RightSpot(panel))
{
}

LightSensor::LightSensor(wxPoint left, wxPoint right)
{
    // A writable array, because mkstemp puts the final name into it.
    char name[] = "/tmp/tavlin-light-XXXXXX";
    const int fd = mkstemp(name);
    // Leaves the file name empty and the process at -1, so the destructor has nothing to undo and
    // Lines() finds nothing.
    if (fd < 0)
        return;
    close(fd);
    m_file = name;
    // Named strings, because argv holds pointers into them until the spawn returns.
    const std::string leftX = std::to_string(left.x), rightX = std::to_string(right.x),
                      y = std::to_string(left.y);
    char* argv[] = {const_cast<char*>(TAVLIN_LIGHT_SENSOR), const_cast<char*>(m_file.c_str()),
                    const_cast<char*>(leftX.c_str()), const_cast<char*>(rightX.c_str()),
                    const_cast<char*>(y.c_str()), nullptr};
    if (posix_spawn(&m_process, TAVLIN_LIGHT_SENSOR, nullptr, nullptr, argv, environ) != 0) {
        // A failed spawn leaves the process id unspecified, and the destructor signals any
        // positive one.
        m_process = -1;
        return;
    }
    // Waits, without the toolkit's loop, for its first screen read: a swap
    // before it would be lost.
    const Clock::time_point giveUp = Clock::now() + kStartTime;
    // If the process ends early, this still waits out the full time and m_watching stays false.
    while (!m_watching && Clock::now() < giveUp) {
        for (const std::string& line : Lines())
            m_watching = m_watching || line.rfind("ready ", 0) == 0;
        if (!m_watching)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

LightSensor::~LightSensor()
{
    // The check also matters for kill, which takes -1 to mean every process it may signal. Waiting
    // reaps the child and ensures it has finished writing before the file goes.
    if (m_process > 0) {
        kill(m_process, SIGTERM);
        waitpid(m_process, nullptr, 0);
    }
    if (!m_file.empty())
        unlink(m_file.c_str());
}

std::vector<std::string> LightSensor::Lines() const
{
    std::vector<std::string> lines;
    std::ifstream in(m_file);
    std::string line;
    // A last line without its end is still being written.
    while (std::getline(in, line) && !in.eof())
        lines.push_back(line);
    return lines;
}

std::string LightSensor::Priority() const
{
    for (const std::string& line : Lines()) {
        // Returns all that follows the 9-character prefix, sampler first and then witnesses, such
        // as "nice-10 not-real-time".
        if (line.rfind("priority ", 0) == 0)
            return line.substr(9);
    }
    return "unknown";
}

std::vector<SensedSwap> LightSensor::Swaps() const
{
    std::vector<SensedSwap> swaps;
    for (const std::string& line : Lines()) {
        std::istringstream fields(line);
        std::string kind;
        long long when = 0, before = 0;
        int inverted = 0;
        // Stall lines also carry three numbers after their first word, so the kind must be checked
        // besides the parse.
        if (fields >> kind >> when >> inverted >> before && kind == "swap")
            swaps.push_back({FromNanoseconds(when), inverted != 0, FromNanoseconds(before)});
    }
    return swaps;
}

std::size_t LightSensor::SwapCount() const
{
    return Swaps().size();
}

std::vector<MachineStall> LightSensor::Stalls() const
{
    std::vector<MachineStall> stalls;
    for (const std::string& line : Lines()) {
        std::istringstream fields(line);
        std::string kind;
        unsigned processor = 0;
        long long when = 0, late = 0;
        // The lateness is written in nanoseconds: 5000000 becomes 5 ms.
        if (fields >> kind >> processor >> when >> late && kind == "stall")
            stalls.push_back({processor, FromNanoseconds(when), static_cast<double>(late) / 1e6});
    }
    return stalls;
}

std::vector<MachineStall> LightSensor::StallsBetween(Clock::time_point from,
                                                     Clock::time_point to) const
{
    std::vector<MachineStall> found;
    for (const MachineStall& stall : Stalls()) {
        // Both ends count, and only the end of a stall is judged: one that began before the span
        // but ended in it is included, one still lasting at its close is not.
        if (stall.ended >= from && stall.ended <= to)
            found.push_back(stall);
    }
    return found;
}
