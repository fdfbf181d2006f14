// Reads screen pixels with Xlib on a connection of its own.
#include "tests/support/screen_grab.h"

#include <memory>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/toplevel.h>
#include <wx/window.h>

wxImage GrabFromScreen(const wxWindow* window)
{
    // The toolkit counts in its own units, which a screen scale (GDK_SCALE)
    // makes larger than the screen's pixels.
    const int scale = static_cast<int>(window->GetContentScaleFactor());
    const wxRect logical = window->GetScreenRect();
    wxRect rect(logical.x * scale, logical.y * scale, logical.width * scale,
                logical.height * scale);
    std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    if (!display || rect.IsEmpty())
        return wxImage();
    // The window manager may place a top-level window at any pixel, which
    // the toolkit's units round when scaled: the place is the top-level X
    // window's, read from the server, plus the window's own offset in it.
    const wxWindow* top = wxGetTopLevelParent(const_cast<wxWindow*>(window));
    GdkWindow* topWindow =
        top && top->GetHandle() ? gtk_widget_get_window(static_cast<GtkWidget*>(top->GetHandle()))
                                : nullptr;
    if (scale > 1 && topWindow != nullptr && GDK_IS_X11_WINDOW(topWindow)) {
        int topX = 0, topY = 0;
        gdk_window_get_origin(topWindow, &topX, &topY);
        int x = 0, y = 0;
        ::Window child = 0;
        if (XTranslateCoordinates(display.get(), gdk_x11_window_get_xid(topWindow),
                                  DefaultRootWindow(display.get()), 0, 0, &x, &y, &child)) {
            rect.x = x + (logical.x - topX) * scale;
            rect.y = y + (logical.y - topY) * scale;
        }
    }
    XImage* shot = XGetImage(display.get(), DefaultRootWindow(display.get()), rect.x, rect.y,
                             static_cast<unsigned>(rect.width), static_cast<unsigned>(rect.height),
                             AllPlanes, ZPixmap);
    if (!shot)
        return wxImage();
    wxImage image(rect.width, rect.height);
    for (int y = 0; y < rect.height; ++y) {
        for (int x = 0; x < rect.width; ++x) {
            const unsigned long pixel = XGetPixel(shot, x, y);
            image.SetRGB(x, y, static_cast<unsigned char>((pixel & shot->red_mask) >> 16),
                         static_cast<unsigned char>((pixel & shot->green_mask) >> 8),
                         static_cast<unsigned char>(pixel & shot->blue_mask));
        }
    }
    XDestroyImage(shot);
    return image;
}
