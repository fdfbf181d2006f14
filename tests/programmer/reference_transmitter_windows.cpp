// The reference the Windows editor's transmission is measured against: the
// same cells sent the simplest fast way, by a Windows program of its own on
// plain Win32 GDI, run in the same Wine prefix as the editor and read by the
// same light sensor. Every swap at an absolute deadline, painted with GDI
// and handed over with GdiFlush, at the editor's worker's priority
// (urgent_thread_windows.cpp); nothing else runs in it. Its command line,
// lines in and out and timing are the Xlib reference's (reference_transmission.cpp):
//
//   reference_transmitter X Y WIDTH HEIGHT HEX_IMAGE
//
// Opens a window without a frame over the given screen area in the idle
// phase, writes "shown" on its output once the window is on the screen, and
// waits for a line on its input. Then it sends the cells, writes
// "late SWAPS_LATE LATEST_MS SWAPS" (swaps handed over more than 8 ms after
// their deadline, the latest, all swaps), and ends at the next line or the
// end of its input.
#include <windows.h>

#include "tests/programmer/reference_transmission.h"

namespace {

// The gap the panel leaves between its halves, half on each side.
constexpr int kHalfDivider = 3;

struct Panel {
    HWND window = nullptr;
    int width = 0, height = 0;
    bool inverted = false;
};

Panel g_panel;

void Paint(HDC dc, bool inverted)
{
    const int middle = g_panel.width / 2;
    const auto dark = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    const auto light = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    const RECT left{0, 0, middle - kHalfDivider, g_panel.height};
    const RECT right{middle + kHalfDivider, 0, g_panel.width, g_panel.height};
    FillRect(dc, &left, inverted ? light : dark);
    FillRect(dc, &right, inverted ? dark : light);
}

// A swap: both halves painted, and handed to the window system before the
// hold begins. Under Wine GdiFlush leaves the drawing in the process until
// a thread of it looks at its messages (see panel_painter_windows.cpp, which
// does the same); on Windows the look finds nothing.
void Swap(bool inverted)
{
    g_panel.inverted = inverted;
    HDC dc = GetDC(g_panel.window);
    if (dc == nullptr)
        return;
    Paint(dc, inverted);
    GdiFlush();
    ReleaseDC(g_panel.window, dc);
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
}

LRESULT CALLBACK PanelProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        Paint(dc, g_panel.inverted);
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Runs the window's messages until none is waiting.
void RunMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    int exitCode = 0;
    const std::optional<ReferencePanel> panel = ReadReferenceCommandLine(argc, argv, &exitCode);
    if (!panel)
        return exitCode;
    g_panel.width = panel->width;
    g_panel.height = panel->height;
    // Screen pixels, not pixels scaled for the screen's DPI.
    SetProcessDPIAware();
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = PanelProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    windowClass.lpszClassName = L"TavlinReferencePanel";
    if (RegisterClassW(&windowClass) == 0)
        return 1;
    // A popup without a frame, above every other window: placed exactly
    // over the area given (under Wine an X window the window manager leaves
    // alone).
    g_panel.window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, windowClass.lpszClassName,
                                     L"Tavlin reference transmitter", WS_POPUP, panel->x, panel->y, g_panel.width,
                                     g_panel.height, nullptr, nullptr, windowClass.hInstance, nullptr);
    if (g_panel.window == nullptr)
        return 1;
    ShowWindow(g_panel.window, SW_SHOWNOACTIVATE);
    UpdateWindow(g_panel.window);
    RunMessages();
    Swap(false);
    if (!SendReferenceCells(panel->cells, Swap))
        return 1;
    DestroyWindow(g_panel.window);
    return 0;
}
