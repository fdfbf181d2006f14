// The flash panel painted with plain Xlib on a connection of the worker's
// own, into the X window of the panel's dialog.
#include "programmer/panel_painter.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/dcclient.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include "programmer/panel_area_x11.h"
#include "programmer/screen_programmer.h"

namespace {

class X11PanelPainter : public LockedPanelPainter {
public:
    X11PanelPainter(Display* display, ::Window window, const PanelArea& area)
        : m_display(display), m_window(window), m_gc(XCreateGC(display, window, 0, nullptr)),
          m_area(area)
    {
    }

    ~X11PanelPainter() override
    {
        XFreeGC(m_display, m_gc);
        XCloseDisplay(m_display);
    }

    void Follow(const ScreenProgrammer& panel) override
    {
        const std::optional<PanelArea> area = CurrentAreaOf(panel);
        if (!area)
            return;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_area = *area;
    }

private:
    // The lock held also keeps the connection to one thread at a time.
    void Draw(bool inverted) override
    {
        const PanelArea area = m_area;
        // Inside the halves the paint handler draws: their outlines and the
        // divider between them stay as it painted them.
        const int screen = DefaultScreen(m_display);
        const unsigned long dark = BlackPixel(m_display, screen);
        const unsigned long light = WhitePixel(m_display, screen);
        XSetForeground(m_display, m_gc, inverted ? light : dark);
        FillIfAny(area, area.halves.left);
        XSetForeground(m_display, m_gc, inverted ? dark : light);
        FillIfAny(area, area.halves.right);
        // The hold that follows is the data, so it may only begin once the X
        // server has drawn the colours, not while they wait in a buffer.
        XSync(m_display, False);
    }

    void FillIfAny(const PanelArea& area, const PanelRect& half)
    {
        if (half.width > 0 && half.height > 0)
            XFillRectangle(m_display, m_window, m_gc, area.x + half.x, area.y + half.y,
                           static_cast<unsigned>(half.width), static_cast<unsigned>(half.height));
    }

    Display* m_display;
    ::Window m_window;
    GC m_gc;
    PanelArea m_area;  // under m_mutex
};

}  // namespace

std::unique_ptr<PanelPainter> PanelPainter::For(const ScreenProgrammer& panel)
{
    GdkWindow* top = TopLevelWindowOf(panel);
    if (top == nullptr || !GDK_IS_X11_WINDOW(top))
        return nullptr;
    Display* display = XOpenDisplay(DisplayString(GDK_WINDOW_XDISPLAY(top)));
    if (display == nullptr)
        return nullptr;
    return std::make_unique<X11PanelPainter>(display, GDK_WINDOW_XID(top), AreaOf(panel, top));
}

void PaintPanelNow(ScreenProgrammer& panel)
{
    const wxDisplayInfo display = wxGetDisplayInfo();
    if (display.type != wxDisplayX11) {
        // Without X11 a client DC draws nothing; a frame drawn by the paint
        // handler is late but keeps the panel showing its phase.
        panel.Refresh(false);
        panel.Update();
        return;
    }
    {
        wxClientDC dc(&panel);
        panel.Draw(dc);
    }
    // The hold that follows is the data, so it may only begin once the X
    // server has the new colours, not while they wait in a request buffer.
    XSync(static_cast<Display*>(display.dpy), False);
}
