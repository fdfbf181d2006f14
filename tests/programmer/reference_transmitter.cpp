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
// their deadline, the latest confirmation, all swaps), and ends at the next
// line or the end of its input.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "tests/programmer/reference_transmission.h"

int main(int argc, char** argv)
{
    int exitCode = 0;
    const std::optional<ReferencePanel> panel = ReadReferenceCommandLine(argc, argv, &exitCode);
    if (!panel)
        return exitCode;
    const int width = panel->width, height = panel->height;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return 1;
    const int screen = DefaultScreen(display);
    const unsigned long dark = BlackPixel(display, screen), light = WhitePixel(display, screen);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;  // placed exactly, no window manager frame
    attributes.background_pixel = light;
    const Window window = XCreateWindow(
        display, RootWindow(display, screen), panel->x, panel->y, static_cast<unsigned>(width),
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
    if (!SendReferenceCells(panel->cells, paint))
        return 1;
    XFreeGC(display, gc);
    XDestroyWindow(display, window);
    XCloseDisplay(display);
    return 0;
}
