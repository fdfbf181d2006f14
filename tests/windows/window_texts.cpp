// What another program's windows show, read from outside it as a screen
// reader would: the tests under Wine start the editor as a user does and ask
// this program what its windows say and where its controls are.
//
//   window_texts TITLE                    prints the windows titled TITLE
//   window_texts --wait-for TEXT TITLE    the same, once a control of theirs
//                                         shows TEXT (30 s at most)
//   window_texts --count RRGGBB TITLE     the same, and for each button how
//                                         many of its pixels on the screen
//                                         have that colour:
//   pixels L T R B COUNT
//   window_texts --press LABEL TITLE      the same, once a button of theirs
//                                         labelled LABEL is enabled (30 s at
//                                         most), and clicks it
//   window_texts --gone TITLE             waits until no window is titled
//                                         TITLE (30 s at most)
//
// TITLE matches a window whose title contains it; LABEL is a button's text
// without its mnemonic's "&" ("&Close" is Close). Lines printed, in UTF-8,
// screen coordinates as left top right bottom:
//   window L T R B TITLE
//   icons SMALL BIG                       the width of the window's own
//                                         small and big icon, 0 for none
//   control CLASS L T R B TEXT
// Exits 0 when a window matched (and TEXT was shown, LABEL clicked; with
// --gone, when none is left), 1 when not, saying on standard error what it
// waited for and, for --press, which buttons it saw.
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <windows.h>

namespace {

struct Control {
    HWND handle = nullptr;
    std::wstring className;
    RECT rect{};
    std::wstring text;
    bool enabled = false;
};

struct Window {
    std::wstring title;
    RECT rect{};
    // The width of the window's own small and big icons, 0 for none.
    long smallIcon = 0;
    long bigIcon = 0;
    std::vector<Control> controls;
};

std::string Utf8(const std::wstring& text)
{
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size,
                        nullptr, nullptr);
    // One line per control.
    for (char& c : result) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    return result;
}

std::wstring Wide(const char* text)
{
    const int size = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring result(static_cast<size_t>(size > 0 ? size - 1 : 0), L'\0');
    if (size > 1)
        MultiByteToWideChar(CP_UTF8, 0, text, -1, result.data(), size);
    return result;
}

// A control of another process answers WM_GETTEXT itself; GetWindowText
// would give only a top-level window's caption.
std::wstring TextOf(HWND window)
{
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length))
        return L"?";
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()),
                             SMTO_ABORTIFHUNG, 2000, &copied))
        return L"?";
    text.resize(copied);
    return text;
}

// The width of the icon the window itself was given (WM_SETICON), without
// the fallback to its class's icon that the title bar would make.
long IconWidth(HWND window, WPARAM which)
{
    DWORD_PTR icon = 0;
    if (!SendMessageTimeoutW(window, WM_GETICON, which, 0, SMTO_ABORTIFHUNG, 2000, &icon) || icon == 0)
        return 0;
    ICONINFO info{};
    if (!GetIconInfo(reinterpret_cast<HICON>(icon), &info))
        return 0;
    BITMAP bitmap{};
    const HBITMAP picture = info.hbmColor ? info.hbmColor : info.hbmMask;
    GetObjectW(picture, sizeof bitmap, &bitmap);
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    if (info.hbmMask)
        DeleteObject(info.hbmMask);
    return bitmap.bmWidth;
}

BOOL CALLBACK CollectControl(HWND child, LPARAM into)
{
    if (!IsWindowVisible(child))
        return TRUE;
    Control control;
    control.handle = child;
    control.enabled = IsWindowEnabled(child) != FALSE;
    wchar_t className[256] = {};
    GetClassNameW(child, className, 256);
    control.className = className;
    GetWindowRect(child, &control.rect);
    control.text = TextOf(child);
    reinterpret_cast<std::vector<Control>*>(into)->push_back(control);
    return TRUE;
}

struct Search {
    std::wstring title;
    std::vector<Window> found;
};

BOOL CALLBACK CollectWindow(HWND window, LPARAM into)
{
    auto& search = *reinterpret_cast<Search*>(into);
    if (!IsWindowVisible(window))
        return TRUE;
    wchar_t title[512] = {};
    GetWindowTextW(window, title, 512);
    if (std::wstring(title).find(search.title) == std::wstring::npos)
        return TRUE;
    Window found;
    found.title = title;
    GetWindowRect(window, &found.rect);
    found.smallIcon = IconWidth(window, ICON_SMALL);
    found.bigIcon = IconWidth(window, ICON_BIG);
    EnumChildWindows(window, CollectControl, reinterpret_cast<LPARAM>(&found.controls));
    search.found.push_back(found);
    return TRUE;
}

std::vector<Window> WindowsTitled(const std::wstring& title)
{
    Search search{title, {}};
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool Shows(const std::vector<Window>& windows, const std::wstring& text)
{
    for (const Window& window : windows) {
        for (const Control& control : window.controls) {
            if (control.text.find(text) != std::wstring::npos)
                return true;
        }
    }
    return false;
}

// A button's label as the user reads it: its text without the "&" that
// marks its mnemonic ("&&" is one "&").
std::wstring Label(const std::wstring& text)
{
    std::wstring label;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'&')
            label += text[i];
        else if (i + 1 < text.size())
            label += text[++i];
    }
    return label;
}

bool IsButton(const Control& control)
{
    return _wcsicmp(control.className.c_str(), L"Button") == 0;
}

// The first shown, enabled button labelled so.
const Control* EnabledButton(const std::vector<Window>& windows, const std::wstring& label)
{
    for (const Window& window : windows) {
        for (const Control& control : window.controls) {
            if (IsButton(control) && control.enabled && Label(control.text) == label)
                return &control;
        }
    }
    return nullptr;
}

// Clicks the button as a mouse click or its key would: its dialog gets
// WM_COMMAND with the button's identifier and BN_CLICKED, which the system's
// message box and the NSIS wizard both act on (BM_CLICK, by contrast, acts
// through a mouse capture that a dialog that is not active may not get).
// Sent, not posted, so that the click is known to have been taken.
bool Click(const Control& button)
{
    const HWND dialog = GetParent(button.handle);
    if (dialog == nullptr)
        return false;
    const WPARAM command = MAKEWPARAM(GetDlgCtrlID(button.handle), BN_CLICKED);
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(dialog, WM_COMMAND, command, reinterpret_cast<LPARAM>(button.handle),
                               SMTO_ABORTIFHUNG, 10000, &result) != 0;
}

void Print(const std::vector<Window>& windows)
{
    for (const Window& window : windows) {
        std::printf("window %ld %ld %ld %ld %s\n", window.rect.left, window.rect.top,
                    window.rect.right, window.rect.bottom, Utf8(window.title).c_str());
        std::printf("icons %ld %ld\n", window.smallIcon, window.bigIcon);
        for (const Control& control : window.controls) {
            std::printf("control %s %ld %ld %ld %ld %s\n", Utf8(control.className).c_str(),
                        control.rect.left, control.rect.top, control.rect.right,
                        control.rect.bottom, Utf8(control.text).c_str());
        }
    }
}

}  // namespace

// How many pixels of the rectangle show the colour on the screen, as the
// screen's own device context reads them.
long CountOnScreen(const RECT& rect, COLORREF colour)
{
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0)
        return 0;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP picture = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, picture);
    BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    GdiFlush();
    long count = 0;
    const auto* pixel = static_cast<const unsigned char*>(bits);
    for (int i = 0; i < width * height; ++i, pixel += 4)
        if (RGB(pixel[2], pixel[1], pixel[0]) == colour)
            ++count;
    SelectObject(memory, old);
    DeleteObject(picture);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return count;
}

int main(int argc, char** argv)
{
    std::wstring waitFor;
    std::wstring press;
    bool count = false;
    bool gone = false;
    COLORREF colour = 0;
    int first = 1;
    if (argc == 4 && std::string(argv[1]) == "--wait-for") {
        waitFor = Wide(argv[2]);
        first = 3;
    } else if (argc == 4 && std::string(argv[1]) == "--press") {
        press = Wide(argv[2]);
        first = 3;
    } else if (argc == 4 && std::string(argv[1]) == "--count") {
        const unsigned long rgb = std::strtoul(argv[2], nullptr, 16);
        colour = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
        count = true;
        first = 3;
    } else if (argc == 3 && std::string(argv[1]) == "--gone") {
        gone = true;
        first = 2;
    }
    if (argc != first + 1) {
        std::fprintf(stderr, "usage: window_texts [--wait-for TEXT | --press LABEL | --count RRGGBB | "
                             "--gone] TITLE\n");
        return 2;
    }
    const std::wstring title = Wide(argv[first]);

    // Whether what is waited for has come.
    const auto ready = [&](const std::vector<Window>& windows) {
        if (gone)
            return windows.empty();
        if (windows.empty())
            return false;
        if (!waitFor.empty())
            return Shows(windows, waitFor);
        if (!press.empty())
            return EnabledButton(windows, press) != nullptr;
        return true;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::vector<Window> windows = WindowsTitled(title);
    while (!ready(windows) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        windows = WindowsTitled(title);
    }
    Print(windows);
    if (count) {
        for (const Window& window : windows)
            for (const Control& control : window.controls)
                if (IsButton(control))
                    std::printf("pixels %ld %ld %ld %ld %ld\n", control.rect.left, control.rect.top,
                                control.rect.right, control.rect.bottom, CountOnScreen(control.rect, colour));
    }
    std::fflush(stdout);
    if (gone) {
        if (windows.empty())
            return 0;
        std::fprintf(stderr, "Windows titled \"%s\" still shown after 30 s.\n", argv[first]);
        return 1;
    }
    if (windows.empty()) {
        std::fprintf(stderr, "No window titled \"%s\".\n", argv[first]);
        return 1;
    }
    if (!waitFor.empty() && !Shows(windows, waitFor)) {
        std::fprintf(stderr, "No control showed \"%s\" within 30 s.\n", argv[first - 1]);
        return 1;
    }
    if (!press.empty()) {
        const Control* button = EnabledButton(windows, press);
        if (button == nullptr) {
            std::fprintf(stderr, "No enabled button \"%s\" within 30 s; buttons:", argv[first - 1]);
            for (const Window& window : windows)
                for (const Control& control : window.controls)
                    if (IsButton(control))
                        std::fprintf(stderr, " \"%s\"%s", Utf8(control.text).c_str(),
                                     control.enabled ? "" : " (disabled)");
            std::fprintf(stderr, "\n");
            return 1;
        }
        if (!Click(*button)) {
            std::fprintf(stderr, "The button \"%s\" took no click (error %lu).\n", argv[first - 1],
                         GetLastError());
            return 1;
        }
    }
    return 0;
}
