// The flash panel painted with GDI from the worker thread, straight into the
// panel's own window.
#include "programmer/panel_painter.h"

#include <windows.h>
#include <wx/dcclient.h>

#include "programmer/screen_programmer.h"

namespace {

// The panel's client area in pixels, which are wxWidgets' units on Windows.
struct PanelArea {
    int width = 0, height = 0;
    int divider = 0;  // half the gap between the halves
};

PanelArea AreaOf(const ScreenProgrammer& panel)
{
    const wxSize size = panel.GetClientSize();
    return {size.x, size.y, ScreenProgrammer::kHalfDivider};
}

// Win32 lets any thread draw into any window through a device context of
// its own; only the window's messages belong to the thread that made it.
class GdiPanelPainter : public LockedPanelPainter {
public:
    GdiPanelPainter(HWND window, const PanelArea& area)
        : m_window(window), m_guiThread(GetCurrentThreadId()), m_area(area)
    {
    }

    void Follow(const ScreenProgrammer& panel) override
    {
        const PanelArea area = AreaOf(panel);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_area = area;
    }

private:
    void Draw(bool inverted) override
    {
        HDC dc = GetDC(m_window);
        if (dc == nullptr)
            return;
        const PanelArea area = m_area;
        // The same halves the paint handler draws, a six-pixel divider
        // between them left alone.
        const int middle = area.width / 2;
        const int divider = area.divider;
        const auto dark = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        const auto light = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        FillIfAny(dc, 0, middle - divider, area.height, inverted ? light : dark);
        FillIfAny(dc, middle + divider, area.width, area.height, inverted ? dark : light);
        // GDI batches a thread's drawing calls; the hold that follows is the
        // data, so it may only begin once the window system has the colours.
        GdiFlush();
        ReleaseDC(m_window, dc);
        // Under Wine, GdiFlush does nothing: the drawing stays in the
        // window's surface in this process until one of its threads looks
        // at its messages (the GUI thread may sleep for a quarter second),
        // or draws again 50 ms after the first drawing not yet shown; the
        // swap would reach the X server a cell late, or never. A look at
        // the worker's own empty queue sends it now. On Windows the look
        // finds nothing and changes nothing. The GUI thread, which would
        // run messages sent to its windows in the look, shows its repaints
        // when it next waits for messages, moments later.
        if (GetCurrentThreadId() != m_guiThread) {
            MSG message;
            PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
        }
    }

    static void FillIfAny(HDC dc, int left, int right, int bottom, HBRUSH brush)
    {
        const RECT rect{left, 0, right, bottom};
        if (right > left && bottom > 0)
            FillRect(dc, &rect, brush);
    }

    HWND m_window;
    DWORD m_guiThread;  // made on the GUI thread (PanelPainter::For)
    PanelArea m_area;   // under m_mutex
};

}  // namespace

std::unique_ptr<PanelPainter> PanelPainter::For(const ScreenProgrammer& panel)
{
    const auto window = static_cast<HWND>(panel.GetHWND());
    if (window == nullptr || !panel.IsShownOnScreen())
        return nullptr;
    return std::make_unique<GdiPanelPainter>(window, AreaOf(panel));
}

void PaintPanelNow(ScreenProgrammer& panel)
{
    {
        wxClientDC dc(&panel);
        panel.Draw(dc);
    }
    // As the worker's painting: the colours leave this thread's batch
    // before the hold begins.
    GdiFlush();
}
