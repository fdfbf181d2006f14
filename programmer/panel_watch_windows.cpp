// The flash panel watched on Windows at each look of the worker: the dialog
// minimised, the panel's corners and middle belonging to another window or
// to no monitor. Win32 answers these from any thread.
#include "programmer/panel_watch.h"


#include <windows.h>
#include <wx/toplevel.h>

#include "programmer/screen_programmer.h"

namespace {

// Looks at the window system on demand: Begin forgets the last run's failure and takes a first
// look, and Check looks again until something is wrong. The first failure found then stays, even
// if its cause passes, until the next Begin. Each look asks for the panel's place afresh, so
// Follow and End have nothing to do.
class WindowsPanelWatch final : public PanelWatch {
public:
    WindowsPanelWatch(HWND panel, HWND top) : m_panel(panel), m_top(top) {}

    void Follow(const ScreenProgrammer&) override {}

    std::optional<RunFailure> Begin() override
    {
        m_failure.reset();
        return Check();
    }

    std::optional<RunFailure> Check() override
    {
        if (m_failure)
            return m_failure;
        // Tested before the spots, because Windows parks a minimised window far off the desktop,
        // where it would pass for off screen.
        if (IsIconic(m_top) || !IsWindowVisible(m_top)) {
            m_failure = RunFailure::kMinimised;
            return m_failure;
        }
        RECT client{};
        if (!GetClientRect(m_panel, &client))
            return m_failure;
        // A RECT's right and bottom lie just outside it: a client area 200 by 100 has its last
        // pixel at (199, 99).
        POINT corners[2] = {{client.left, client.top}, {client.right - 1, client.bottom - 1}};
        MapWindowPoints(m_panel, nullptr, corners, 2);
        const LONG middleX = (corners[0].x + corners[1].x) / 2;
        const LONG middleY = (corners[0].y + corners[1].y) / 2;
        const POINT spots[5] = {corners[0],
                                {corners[1].x, corners[0].y},
                                {corners[0].x, corners[1].y},
                                corners[1],
                                {middleX, middleY}};
        for (const POINT& spot : spots) {
            // Comes before the window test, so that a spot on no monitor counts as off screen, not
            // as covered.
            if (MonitorFromPoint(spot, MONITOR_DEFAULTTONULL) == nullptr) {
                m_failure = RunFailure::kOffScreen;
                break;
            }
            HWND shown = WindowFromPoint(spot);
            // The panel and the dialog's other children all lead up to m_top; another top-level
            // window is its own root.
            if (shown == nullptr || GetAncestor(shown, GA_ROOT) != m_top) {
                m_failure = RunFailure::kCovered;
                break;
            }
        }
        return m_failure;
    }

    void End() override {}

private:
    HWND m_panel;
    HWND m_top;
    std::optional<RunFailure> m_failure;  // the worker's alone
};

}  // namespace

std::unique_ptr<PanelWatch> PanelWatch::For(const ScreenProgrammer& panel)
{
    const wxWindow* top = wxGetTopLevelParent(const_cast<ScreenProgrammer*>(&panel));
    const auto panelWindow = static_cast<HWND>(panel.GetHWND());
    if (top == nullptr || panelWindow == nullptr || !panel.IsShownOnScreen())
        return nullptr;
    return std::make_unique<WindowsPanelWatch>(panelWindow, static_cast<HWND>(top->GetHWND()));
}
