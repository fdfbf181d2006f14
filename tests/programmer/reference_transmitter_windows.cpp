// The reference the Windows editor's transmission is measured against: the
// same cells sent the simplest fast way, by a Windows program of its own on
// plain Win32 GDI, run in the same Wine prefix as the editor and read by the
// same light sensor. Every swap at an absolute deadline, painted with GDI
// and handed over with GdiFlush, at the editor's worker's priority
// (urgent_thread_windows.cpp); nothing else runs in it. Its command line and
// lines in and out are those of the Xlib reference (reference_transmitter.cpp):
//
//   reference_transmitter X Y WIDTH HEIGHT HEX_IMAGE
//
// Opens a window without a frame over the given screen area in the idle
// phase, writes "shown" on its output once the window is on the screen, and
// waits for a line on its input. Then it sends the cells, writes
// "late SWAPS_LATE LATEST_MS SWAPS" (swaps handed over more than 8 ms after
// their deadline, the latest, all swaps), and ends at the next line or the
// end of its input.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <windows.h>

#include "programmer/deadline_wait.h"
#include "programmer/transmission_schedule.h"
#include "programmer/urgent_thread.h"

namespace {

using Clock = std::chrono::steady_clock;

// The timer's limit, written here as the reference knows it.
constexpr double kLateLimitMs = 8.0;
// The gap the panel leaves between its halves, half on each side.
constexpr int kHalfDivider = 3;

std::vector<uint8_t> FromHex(const std::string& hex)
{
    std::vector<uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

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
    if (argc != 6) {
        std::fprintf(stderr, "usage: reference_transmitter X Y WIDTH HEIGHT HEX_IMAGE\n");
        return 2;
    }
    const int x = std::atoi(argv[1]), y = std::atoi(argv[2]);
    g_panel.width = std::atoi(argv[3]);
    g_panel.height = std::atoi(argv[4]);
    const std::vector<TransmissionCell> cells = ScheduleCells(FromHex(argv[5]));
    if (g_panel.width < 8 || g_panel.height < 1)
        return 1;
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
                                     L"Tavlin reference transmitter", WS_POPUP, x, y, g_panel.width,
                                     g_panel.height, nullptr, nullptr, windowClass.hInstance, nullptr);
    if (g_panel.window == nullptr)
        return 1;
    ShowWindow(g_panel.window, SW_SHOWNOACTIVATE);
    UpdateWindow(g_panel.window);
    RunMessages();
    Swap(false);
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
        Swap(phase);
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
    // The idle phase stays on the screen until the reader has seen it: a
    // window gone at once would take the last swap with it.
    std::fgets(go, sizeof go, stdin);
    DestroyWindow(g_panel.window);
    return 0;
}
