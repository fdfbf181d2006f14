// The reference the editor's transmission is measured against: the same
// cells sent the simplest fast way, by a program of its own on plain Xlib.
// Every swap at an absolute deadline, drawn and confirmed with XSync, at the
// editor's worker's priority; nothing else runs in it.
//
//   reference_transmitter X Y WIDTH HEIGHT HEX_IMAGE
//
// Opens a borderless window over the given screen area in the idle phase,
// writes "shown" on its output once the window is on the screen, and waits
// for a line on its input. Then it sends the cells, writes
// "late SWAPS_LATE LATEST_MS SWAPS" (swaps confirmed more than 8 ms after
// their deadline, the latest confirmation, all swaps) and ends.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "programmer/deadline_wait.h"
#include "programmer/transmission_schedule.h"
#include "programmer/urgent_thread.h"

namespace {

using Clock = std::chrono::steady_clock;

// The timer's limit, written here as the reference knows it.
constexpr double kLateLimitMs = 8.0;

std::vector<uint8_t> FromHex(const std::string& hex)
{
    std::vector<uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: reference_transmitter X Y WIDTH HEIGHT HEX_IMAGE\n");
        return 2;
    }
    const int x = std::atoi(argv[1]), y = std::atoi(argv[2]);
    const int width = std::atoi(argv[3]), height = std::atoi(argv[4]);
    const std::vector<TransmissionCell> cells = ScheduleCells(FromHex(argv[5]));
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr || width < 8 || height < 1)
        return 1;
    const int screen = DefaultScreen(display);
    const unsigned long dark = BlackPixel(display, screen), light = WhitePixel(display, screen);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;  // placed exactly, no window manager frame
    attributes.background_pixel = light;
    const Window window = XCreateWindow(
        display, RootWindow(display, screen), x, y, static_cast<unsigned>(width),
        static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
        CWOverrideRedirect | CWBackPixel, &attributes);
    XSelectInput(display, window, ExposureMask);
    XMapRaised(display, window);
    const GC gc = XCreateGC(display, window, 0, nullptr);
    const int middle = width / 2;
    const auto paint = [&](bool inverted) {
        XSetForeground(display, gc, inverted ? light : dark);
        XFillRectangle(display, window, gc, 0, 0, static_cast<unsigned>(middle - 3),
                       static_cast<unsigned>(height));
        XSetForeground(display, gc, inverted ? dark : light);
        XFillRectangle(display, window, gc, middle + 3, 0, static_cast<unsigned>(width - middle - 3),
                       static_cast<unsigned>(height));
        XSync(display, False);
    };
    XEvent event;
    XWindowEvent(display, window, ExposureMask, &event);
    paint(false);
    std::printf("shown\n");
    std::fflush(stdout);
    char go[16];
    if (std::fgets(go, sizeof go, stdin) == nullptr)
        return 1;

    const UrgentThread urgent;
    int late = 0, swaps = 0;
    double latest = 0;
    bool inverted = false;
    Clock::time_point deadline = Clock::now();
    const auto swapAt = [&](bool phase) {
        SleepUntil(deadline);
        paint(phase);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - deadline).count();
        ++swaps;
        late += ms > kLateLimitMs ? 1 : 0;
        latest = std::max(latest, ms);
        inverted = phase;
    };
    for (const TransmissionCell& cell : cells) {
        if (cell.inverted != inverted)
            swapAt(cell.inverted);
        deadline += std::chrono::milliseconds(cell.holdMs);
    }
    if (inverted)
        swapAt(false);
    std::printf("late %d %.3f %d\n", late, latest, swaps);
    std::fflush(stdout);
    XFreeGC(display, gc);
    XDestroyWindow(display, window);
    XCloseDisplay(display);
    return 0;
}
