// Reads screen pixels with Xlib on a connection of its own.
#include "tests/support/screen_grab.h"

#include <memory>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <wx/window.h>

wxImage GrabFromScreen(const wxWindow* window)
{
    // The toolkit counts in its own units, which a screen scale (GDK_SCALE)
    // makes larger than the screen's pixels.
    const int scale = static_cast<int>(window->GetContentScaleFactor());
    const wxRect logical = window->GetScreenRect();
    const wxRect rect(logical.x * scale, logical.y * scale, logical.width * scale,
                      logical.height * scale);
    std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    if (!display || rect.IsEmpty())
        return wxImage();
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
