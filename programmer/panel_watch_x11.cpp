// The flash panel watched on X11, on an Xlib connection of the watch's own
// that the worker alone reads during a run: the dialog's window unmapped
// (minimised) or marked hidden, obscured by another window, moved partly off
// the screen, and the X server's screensaver.
#include "programmer/panel_watch.h"

#include <mutex>
#include <string>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#include <gdk/gdkx.h>

#include "programmer/panel_area_x11.h"
#include "programmer/screen_programmer.h"

namespace {

class X11PanelWatch final : public PanelWatch {
public:
    X11PanelWatch(Display* display, ::Window window, const PanelArea& area)
        : m_display(display), m_window(window), m_root(DefaultRootWindow(display)),
          m_netWmState(XInternAtom(display, "_NET_WM_STATE", False)),
          m_hidden(XInternAtom(display, "_NET_WM_STATE_HIDDEN", False)), m_area(area)
    {
        int errorBase = 0;
        m_saver = XScreenSaverQueryExtension(display, &m_saverEventBase, &errorBase) != 0;
        // Where a compositor draws the windows, the server tells every one
        // unobscured, whatever lies over it.
        const std::string manager = "_NET_WM_CM_S" + std::to_string(DefaultScreen(display));
        m_composited = XGetSelectionOwner(display, XInternAtom(display, manager.c_str(), False)) !=
                       None;
    }

    ~X11PanelWatch() override { XCloseDisplay(m_display); }

    void Follow(const ScreenProgrammer& panel) override
    {
        const std::optional<PanelArea> area = CurrentAreaOf(panel);
        if (!area)
            return;
        std::lock_guard<std::mutex> lock(m_areaMutex);
        m_area = *area;
    }

    std::optional<RunFailure> Begin() override
    {
        m_failure.reset();
        m_obscured = false;
        XSelectInput(m_display, m_window,
                     StructureNotifyMask | VisibilityChangeMask | PropertyChangeMask);
        if (m_saver)
            XScreenSaverSelectInput(m_display, m_root, ScreenSaverNotifyMask);
        // What the server told before this run belongs to no run.
        XSync(m_display, True);
        // What keeps the panel from view already, which no event will tell.
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(m_display, m_window, &attributes) == 0 ||
            attributes.map_state != IsViewable || MarkedHidden())
            Fail(RunFailure::kMinimised);
        if (m_saver) {
            XScreenSaverInfo* info = XScreenSaverAllocInfo();
            if (info != nullptr && XScreenSaverQueryInfo(m_display, m_root, info) != 0 &&
                info->state == ScreenSaverOn)
                Fail(RunFailure::kScreenSaver);
            XFree(info);
        }
        CheckPlace();
        if (PanelUnderAnotherWindow())
            Fail(RunFailure::kCovered);
        return m_failure;
    }

    std::optional<RunFailure> Check() override
    {
        // Only what has arrived: no round trip unless something changed.
        bool becameVisibleAgain = false;
        while (XPending(m_display) > 0) {
            XEvent event;
            XNextEvent(m_display, &event);
            Handle(event, becameVisibleAgain);
        }
        // Obscured, and still: whether what lies over the window lies over
        // the panel, or only over the dialog's other controls, can be read
        // now. Obscured and visible again before this look: it cannot, and
        // the panel may have been covered.
        if (becameVisibleAgain || (m_obscured && PanelUnderAnotherWindow()))
            Fail(RunFailure::kCovered);
        return m_failure;
    }

    void End() override
    {
        XSelectInput(m_display, m_window, NoEventMask);
        if (m_saver)
            XScreenSaverSelectInput(m_display, m_root, 0);
        XSync(m_display, True);
    }

private:
    void Fail(RunFailure failure)
    {
        if (!m_failure)
            m_failure = failure;
    }

    void Handle(const XEvent& event, bool& becameVisibleAgain)
    {
        if (m_saver && event.type == m_saverEventBase + ScreenSaverNotify) {
            const auto& saver = reinterpret_cast<const XScreenSaverNotifyEvent&>(event);
            if (saver.state != ScreenSaverOff)
                Fail(RunFailure::kScreenSaver);
            return;
        }
        switch (event.type) {
        case UnmapNotify:
            if (event.xunmap.window == m_window)
                Fail(RunFailure::kMinimised);
            break;
        case PropertyNotify:
            if (event.xproperty.atom == m_netWmState && MarkedHidden())
                Fail(RunFailure::kMinimised);
            break;
        case ConfigureNotify:
            // The window manager tells a move of its frame with a made-up
            // event; either way the place is read anew.
            CheckPlace();
            break;
        case VisibilityNotify:
            if (m_composited)
                break;
            if (event.xvisibility.state == VisibilityFullyObscured) {
                Fail(RunFailure::kCovered);
            } else if (event.xvisibility.state == VisibilityPartiallyObscured) {
                m_obscured = true;
            } else {
                becameVisibleAgain = becameVisibleAgain || m_obscured;
                m_obscured = false;
            }
            break;
        default:
            break;
        }
    }

    bool MarkedHidden()
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        bool hidden = false;
        if (XGetWindowProperty(m_display, m_window, m_netWmState, 0, 64, False, XA_ATOM, &type,
                               &format, &count, &after, &data) == Success &&
            data != nullptr && format == 32) {
            const auto* atoms = reinterpret_cast<const Atom*>(data);
            for (unsigned long i = 0; i < count; ++i)
                hidden = hidden || atoms[i] == m_hidden;
        }
        if (data != nullptr)
            XFree(data);
        return hidden;
    }

    // The panel on the root window, in pixels.
    bool PanelOnRoot(XRectangle& panel)
    {
        PanelArea area;
        {
            std::lock_guard<std::mutex> lock(m_areaMutex);
            area = m_area;
        }
        int x = 0, y = 0;
        ::Window child = None;
        if (!XTranslateCoordinates(m_display, m_window, m_root, area.x, area.y, &x, &y, &child))
            return false;
        panel = {static_cast<short>(x), static_cast<short>(y),
                 static_cast<unsigned short>(area.width), static_cast<unsigned short>(area.height)};
        return true;
    }

    void CheckPlace()
    {
        XRectangle panel{};
        if (!PanelOnRoot(panel))
            return;
        const int screen = DefaultScreen(m_display);
        if (panel.x < 0 || panel.y < 0 ||
            panel.x + panel.width > DisplayWidth(m_display, screen) ||
            panel.y + panel.height > DisplayHeight(m_display, screen))
            Fail(RunFailure::kOffScreen);
    }

    // Whether a window shown above the dialog's lies over part of the panel.
    bool PanelUnderAnotherWindow()
    {
        XRectangle panel{};
        if (!PanelOnRoot(panel))
            return false;
        // The dialog's own window among the root's children: the window
        // manager's frame around it, or the window itself.
        ::Window own = m_window;
        for (;;) {
            ::Window root = None, parent = None;
            ::Window* children = nullptr;
            unsigned count = 0;
            if (!XQueryTree(m_display, own, &root, &parent, &children, &count))
                return false;
            if (children != nullptr)
                XFree(children);
            if (parent == m_root || parent == None)
                break;
            own = parent;
        }
        ::Window root = None, parent = None;
        ::Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(m_display, m_root, &root, &parent, &children, &count))
            return false;
        bool above = false, covered = false;
        // Bottom first.
        for (unsigned i = 0; i < count && !covered; ++i) {
            if (children[i] == own) {
                above = true;
                continue;
            }
            XWindowAttributes attributes{};
            if (!above || XGetWindowAttributes(m_display, children[i], &attributes) == 0 ||
                attributes.map_state != IsViewable || attributes.c_class != InputOutput)
                continue;
            const int right = attributes.x + attributes.width + 2 * attributes.border_width;
            const int bottom = attributes.y + attributes.height + 2 * attributes.border_width;
            covered = attributes.x < panel.x + panel.width && panel.x < right &&
                      attributes.y < panel.y + panel.height && panel.y < bottom;
        }
        if (children != nullptr)
            XFree(children);
        return covered;
    }

    Display* m_display;
    ::Window m_window;
    ::Window m_root;
    Atom m_netWmState;
    Atom m_hidden;
    bool m_saver = false;
    int m_saverEventBase = 0;
    bool m_composited = false;

    // The worker's alone.
    std::optional<RunFailure> m_failure;
    bool m_obscured = false;

    // Where the panel lies, from the GUI thread.
    std::mutex m_areaMutex;
    PanelArea m_area;
};

}  // namespace

std::unique_ptr<PanelWatch> PanelWatch::For(const ScreenProgrammer& panel)
{
    GdkWindow* top = TopLevelWindowOf(panel);
    if (top == nullptr || !GDK_IS_X11_WINDOW(top) || !panel.IsShownOnScreen())
        return nullptr;
    Display* display = XOpenDisplay(DisplayString(GDK_WINDOW_XDISPLAY(top)));
    if (display == nullptr)
        return nullptr;
    return std::make_unique<X11PanelWatch>(display, GDK_WINDOW_XID(top), AreaOf(panel, top));
}
