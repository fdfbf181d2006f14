// Reads an editor window from outside, as a user sees it on the X display:
// finds a top-level window by its exact title (so a title with "*" does not
// count) and counts the trigger panels and interval rows that it shows by
// their icons. Every trigger panel shows one add icon and one delete icon,
// every interval row one delete icon. Only what the window shows is counted,
// so a program to be counted must fit the window without scrolling. Used by
// the command-line tests and by the package check, which start the real
// editor as a separate program.
//
// Usage: window_census [--timeout SECONDS] [--close] TITLE
//   Waits for the window and for its picture to settle, then prints
//   "triggers N intervals M". --close then asks the window to close, as its
//   close box would. Exits 1 when no such window is shown in time.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using Clock = std::chrono::steady_clock;

// The colours of the add and delete icons (editor/icons.cpp).
constexpr unsigned long kAddBlue = 0x18ABFF;
constexpr unsigned long kDeleteRed = 0xCD1313;
// A blob of an icon's colour smaller than this is not an icon.
constexpr size_t kSmallestIcon = 20;

std::string TitleOf(Display* display, Window window)
{
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count,
                           &remaining, &data) == Success &&
        data != nullptr && type == utf8) {
        title.assign(reinterpret_cast<const char*>(data), count);
    } else {
        char* name = nullptr;
        if (XFetchName(display, window, &name) && name != nullptr)
            title = name;
        if (name != nullptr)
            XFree(name);
    }
    if (data != nullptr)
        XFree(data);
    return title;
}

Window FindShown(Display* display, Window parent, const std::string& title)
{
    Window root = None, parentOfParent = None, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &parentOfParent, &children, &count))
        return None;
    Window found = None;
    for (unsigned int i = 0; i < count && found == None; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, children[i], &attributes) ||
            attributes.map_state != IsViewable)
            continue;
        found = TitleOf(display, children[i]) == title ? children[i]
                                                       : FindShown(display, children[i], title);
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

// The window's pixels as 0xRRGGBB, row by row; empty when it cannot be read.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned long> pixels;
    bool operator==(const Picture& other) const
    {
        return width == other.width && height == other.height && pixels == other.pixels;
    }
};

Picture Grab(Display* display, Window window)
{
    Picture picture;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return picture;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return picture;
    picture.width = attributes.width;
    picture.height = attributes.height;
    picture.pixels.reserve(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height));
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            picture.pixels.push_back(XGetPixel(image, x, y) & 0xFFFFFF);
    XDestroyImage(image);
    return picture;
}

// Blobs of exactly this colour (pixels joined by their edges) that are big
// enough to be an icon.
int CountIcons(const Picture& picture, unsigned long colour)
{
    std::vector<bool> seen(picture.pixels.size(), false);
    std::vector<size_t> pending;
    int icons = 0;
    const auto width = static_cast<size_t>(picture.width);
    for (size_t start = 0; start < picture.pixels.size(); ++start) {
        if (seen[start] || picture.pixels[start] != colour)
            continue;
        size_t size = 0;
        pending.assign(1, start);
        seen[start] = true;
        while (!pending.empty()) {
            const size_t at = pending.back();
            pending.pop_back();
            ++size;
            const size_t x = at % width;
            const size_t neighbours[] = {x > 0 ? at - 1 : at, x + 1 < width ? at + 1 : at,
                                         at >= width ? at - width : at, at + width};
            for (size_t next : neighbours) {
                if (next < picture.pixels.size() && !seen[next] && picture.pixels[next] == colour) {
                    seen[next] = true;
                    pending.push_back(next);
                }
            }
        }
        if (size >= kSmallestIcon)
            ++icons;
    }
    return icons;
}

void AskToClose(Display* display, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

int Usage()
{
    std::fprintf(stderr, "usage: window_census [--timeout SECONDS] [--close] TITLE\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    double timeoutSeconds = 30;
    bool close = false;
    std::string title;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--timeout") == 0 && i + 1 < argc)
            timeoutSeconds = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--close") == 0)
            close = true;
        else if (title.empty())
            title = argv[i];
        else
            return Usage();
    }
    if (title.empty())
        return Usage();

    std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    if (!display) {
        std::fprintf(stderr, "window_census: cannot open the display\n");
        return 2;
    }
    const auto deadline =
        Clock::now() + std::chrono::milliseconds(static_cast<long>(timeoutSeconds * 1000));
    const auto pause = std::chrono::milliseconds(250);
    Window window = None;
    while ((window = FindShown(display.get(), DefaultRootWindow(display.get()), title)) == None) {
        if (Clock::now() >= deadline) {
            std::fprintf(stderr, "window_census: no window \"%s\" is shown\n", title.c_str());
            return 1;
        }
        std::this_thread::sleep_for(pause);
    }

    // The toolkit draws a new window in several passes.
    Picture picture = Grab(display.get(), window);
    for (;;) {
        std::this_thread::sleep_for(pause);
        Picture next = Grab(display.get(), window);
        if ((next == picture && !next.pixels.empty()) || Clock::now() >= deadline)
            break;
        picture = std::move(next);
    }
    const int triggers = CountIcons(picture, kAddBlue);
    const int deletes = CountIcons(picture, kDeleteRed);
    std::printf("triggers %d intervals %d\n", triggers, deletes - triggers);
    if (close)
        AskToClose(display.get(), window);
    return 0;
}
