// A top-level window never smaller than its controls need.
#include "window/window_fit.h"

#include <memory>

#include <wx/sizer.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

namespace {

// A window being mapped passes through sizes nobody chose (a client area of
// 1 x 1, then its minimum) before the size it was given arrives, and a
// minimum set meanwhile can make the toolkit keep such a size. A size held
// this long is the window's own.
constexpr int kSettleMs = 250;

// Follows the controls' needs: measures them when the window has nothing
// else to do and its size has settled.
class ControlsKeeper : public wxTimer {
public:
    ControlsKeeper(wxTopLevelWindow* window, const wxSize& minimum)
        : m_window(window), m_minimum(minimum)
    {
    }

    void Follow()
    {
        // What the window adds around its client area: the window manager's
        // frame and, on a frame, the menu bar.
        const wxSize decorations = m_window->GetSize() - m_window->GetClientSize();
        wxSize needed = m_window->GetSizer()->GetMinSize() + decorations;
        needed.IncTo(m_minimum);
        if (m_window->GetMinSize() != needed)
            m_window->SetMinSize(needed);
        wxSize size = m_window->GetSize();
        if (size.x < needed.x || size.y < needed.y) {
            size.IncTo(needed);
            m_window->SetSize(size);
        }
    }

    void OnSize(wxSizeEvent& event)
    {
        // The window still lays out its controls in the new size.
        event.Skip();
        StartOnce(kSettleMs);
    }

    void OnIdle(wxIdleEvent& event)
    {
        event.Skip();
        if (!IsRunning())
            Follow();
    }

    void Notify() override { Follow(); }

private:
    wxTopLevelWindow* m_window;
    wxSize m_minimum;
};

}  // namespace

void KeepAroundControls(wxTopLevelWindow* window, const wxSize& minimum)
{
    if (window->GetSizer() == nullptr)
        return;
    auto keeper = std::make_shared<ControlsKeeper>(window, minimum);
    keeper->Follow();
    // Bound to the window itself, the handlers and the keeper go when the
    // window goes.
    window->Bind(wxEVT_SIZE, [keeper](wxSizeEvent& event) { keeper->OnSize(event); });
    window->Bind(wxEVT_IDLE, [keeper](wxIdleEvent& event) { keeper->OnIdle(event); });
}
