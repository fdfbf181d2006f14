// The close box request sent straight through the X server.
#include "tests/programmer/close_box.h"

#include <string>

#include <wx/toplevel.h>

#include <X11/Xlib.h>

namespace {

// The toolkit keeps the X window id to itself, so the window is found by
// its title; a window manager may have put it inside a frame of its own.
Window FindByTitle(Display* display, Window parent, const std::string& title)
{
    char* name = nullptr;
    if (XFetchName(display, parent, &name) != 0 && name != nullptr) {
        const bool found = title == name;
        XFree(name);
        if (found)
            return parent;
    }
    Window root = 0, grandparent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, parent, &root, &grandparent, &children, &count) == 0)
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i)
        found = FindByTitle(display, children[i], title);
    if (children != nullptr)
        XFree(children);
    return found;
}

}  // namespace

bool PressCloseBox(const wxTopLevelWindow& window)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    const Window target =
        FindByTitle(display, DefaultRootWindow(display), window.GetTitle().utf8_string());
    if (target != 0) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = target;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, target, False, NoEventMask, &event);
        XFlush(display);
    }
    XCloseDisplay(display);
    return target != 0;
}
