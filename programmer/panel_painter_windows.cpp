// The flash panel painted with GDI from the worker thread, straight into the
// panel's own window.
#include "programmer/panel_painter.h"

#include <windows.h>
#include <wx/dcclient.h>

#include "programmer/panel_fill_windows.h"
#include "programmer/screen_programmer.h"

namespace {

// The panel's client area in pixels, which are wxWidgets' units on Windows.
struct PanelArea {
    int width = 0, height = 0;
};

PanelArea AreaOf(const ScreenProgrammer& panel)
{
    const wxSize size = panel.GetClientSize();
    return {size.x, size.y};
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
        // The insides of the halves the paint handler draws.
        FillPanelHalves(dc, area.width, area.height, inverted);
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
