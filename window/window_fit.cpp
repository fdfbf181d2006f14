// A top-level window never smaller than its controls need.
#include "window/window_fit.h"

#include <memory>

#include <wx/event.h>
#include <wx/sizer.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include "window/first_allocation.h"

namespace {

// Sent by FitAroundControls to the window alone: a command event that no
// window takes would otherwise go on to the window's parent.
wxDEFINE_EVENT(kControlsChanged, wxCommandEvent);

// How long a window's size holds still before its mapping counts as done.
// Measured under openbox on a loaded machine: from Show to the window
// manager's answer 11 to 18 ms, with at most 6 ms between two of the sizes
// on the way; this is more than ten times that.
constexpr int kMappedAfterMs = 250;

// Follows the controls' needs of one window.
class ControlsKeeper : public wxTimer {
public:
    ControlsKeeper(wxTopLevelWindow* window, const wxSize& minimum)
        : m_window(window), m_minimum(minimum)
    {
    }

    // The window's minimum follows its controls and what the window adds
    // around its client area: the window manager's frame and, on a frame,
    // the menu bar; a window smaller than that grows to it at once. (The
    // toolkit enforces a minimum on a window that can be resized, but on
    // none other.)
    void Fit()
    {
        if (!m_mapped && BelowItsMinimum())
            return;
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

    // The size event that first tells the window's decorations comes as
    // GTK maps the window, before the sizes it passes through on the way
    // (its contents' own size, within the minimum, each as a size event),
    // and before the window manager's answer brings the size it was given.
    // A minimum that holds the controls, set then, makes those passing
    // sizes look final to anyone waiting for the window to hold its
    // controls, and can make the toolkit keep one of them. So while the
    // window is being mapped its sizes are only watched, and it is fitted
    // once they hold still; from then on at each size event, as the window
    // manager or the toolkit changes what surrounds or fills the client
    // area (a text gets taller once it has the desktop's style).
    void OnSize(wxSizeEvent& event)
    {
        // The window still lays out its controls in the new size.
        event.Skip();
        if (m_mapped)
            Fit();
        else
            StartOnce(kMappedAfterMs);
    }

    // Text takes another size on a screen of another scale. The toolkit has
    // placed the window on that screen already.
    void OnDpiChanged(wxDPIChangedEvent& event)
    {
        event.Skip();
        m_window->Layout();
        Fit();
    }

    void OnControlsChanged(wxCommandEvent&) { Fit(); }

    void Notify() override
    {
        m_mapped = true;
        Fit();
    }

private:
    // A window smaller than its minimum before its mapping is done is
    // passing through a size of GTK's own: a size set now could be kept
    // instead of the one it was given. (Once mapped, a window below its
    // minimum, one the toolkit does not enforce, is grown.)
    bool BelowItsMinimum() const
    {
        const wxSize size = m_window->GetSize();
        const wxSize minimum = m_window->GetMinSize();
        return size.x < minimum.x || size.y < minimum.y;
    }

    wxTopLevelWindow* m_window;
    wxSize m_minimum;
    bool m_mapped = false;
};

}  // namespace

void KeepAroundControls(wxTopLevelWindow* window, const wxSize& minimum)
{
    if (window->GetSizer() == nullptr)
        return;
    auto keeper = std::make_shared<ControlsKeeper>(window, minimum);
    keeper->Fit();
    HoldContentsBeforeShowing(window);
    // Bound to the window itself, the handlers and the keeper go when the
    // window goes.
    window->Bind(wxEVT_SIZE, [keeper](wxSizeEvent& event) { keeper->OnSize(event); });
    window->Bind(wxEVT_DPI_CHANGED,
                 [keeper](wxDPIChangedEvent& event) { keeper->OnDpiChanged(event); });
    window->Bind(kControlsChanged,
                 [keeper](wxCommandEvent& event) { keeper->OnControlsChanged(event); });
}

void FitAroundControls(wxTopLevelWindow* window)
{
    wxCommandEvent changed(kControlsChanged, window->GetId());
    changed.SetEventObject(window);
    window->ProcessWindowEventLocally(changed);
}
