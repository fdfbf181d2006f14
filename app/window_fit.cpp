// A top-level window never smaller than its controls need.
#include "app/window_fit.h"

#include <chrono>
#include <memory>

#include <wx/sizer.h>
#include <wx/toplevel.h>

namespace {

// A window being mapped passes through sizes nobody chose (a client area of
// 1 x 1, then its minimum) before the size it was given arrives; a size held
// this long is the window's own.
constexpr std::chrono::milliseconds kSettleTime(250);

// The window's outer size that gives its sizer room, but at least `minimum`.
wxSize ControlsNeed(const wxTopLevelWindow* window, const wxSize& minimum)
{
    // What the window adds around its client area: the window manager's frame
    // and, on a frame, the menu bar.
    const wxSize decorations = window->GetSize() - window->GetClientSize();
    wxSize needed = window->GetSizer()->GetMinSize() + decorations;
    needed.IncTo(minimum);
    return needed;
}

void Grow(wxTopLevelWindow* window, const wxSize& needed)
{
    wxSize size = window->GetSize();
    size.IncTo(needed);
    window->SetSize(size);
}

// Follows the controls' needs after the window is shown: neither the
// decorations nor the controls' final sizes (a text gets taller once it has
// the desktop's style) are known before, and no event tells of them.
class ControlsKeeper {
public:
    ControlsKeeper(wxTopLevelWindow* window, const wxSize& minimum)
        : m_window(window), m_minimum(minimum)
    {
    }

    void OnSize(wxSizeEvent& event)
    {
        // The window still lays out its controls in the new size.
        event.Skip();
        m_lastResize = std::chrono::steady_clock::now();
    }

    void OnIdle(wxIdleEvent& event)
    {
        event.Skip();
        const wxSize needed = ControlsNeed(m_window, m_minimum);
        if (m_window->GetMinSize() != needed)
            m_window->SetMinSize(needed);
        const wxSize size = m_window->GetSize();
        if (size.x >= needed.x && size.y >= needed.y)
            return;
        if (std::chrono::steady_clock::now() - m_lastResize < kSettleTime) {
            event.RequestMore();
            return;
        }
        Grow(m_window, needed);
    }

private:
    wxTopLevelWindow* m_window;
    wxSize m_minimum;
    std::chrono::steady_clock::time_point m_lastResize = std::chrono::steady_clock::now();
};

}  // namespace

void FitAroundControls(wxTopLevelWindow* window, const wxSize& minimum)
{
    if (window->GetSizer() == nullptr)
        return;
    const wxSize needed = ControlsNeed(window, minimum);
    if (window->GetMinSize() != needed)
        window->SetMinSize(needed);
    // A shown window grows when its size has settled (see ControlsKeeper).
    const wxSize size = window->GetSize();
    if (!window->IsShown() && (size.x < needed.x || size.y < needed.y))
        Grow(window, needed);
}

void KeepAroundControls(wxTopLevelWindow* window, const wxSize& minimum)
{
    FitAroundControls(window, minimum);
    // Bound to the window itself, the handlers go when the window goes.
    auto keeper = std::make_shared<ControlsKeeper>(window, minimum);
    window->Bind(wxEVT_SIZE, [keeper](wxSizeEvent& event) { keeper->OnSize(event); });
    window->Bind(wxEVT_IDLE, [keeper](wxIdleEvent& event) { keeper->OnIdle(event); });
}
