// A new window's place on Windows, where the toolkit's own move is the
// system's and is kept for the first showing.
#include "window/window_placement.h"

#include <memory>

#include <wx/toplevel.h>

void PlaceBeforeShowing(wxTopLevelWindow& window, const wxPoint& position)
{
    // -1 is a place too (a window touching the left edge), not "unchanged".
    window.SetSize(position.x, position.y, wxDefaultCoord, wxDefaultCoord,
                   wxSIZE_USE_EXISTING | wxSIZE_ALLOW_MINUS_ONE);
}

// Shown first at its own size and then maximized, so that the window
// manager of Wine's X display, which un-maximizes a window to where it first
// saw it, has that place as well as Windows, which keeps it anyway.
void MaximizeWhenShown(wxTopLevelWindow& window)
{
    auto pending = std::make_shared<bool>(true);
    window.Bind(wxEVT_SHOW, [&window, pending](wxShowEvent& event) {
        event.Skip();
        if (!*pending || !event.IsShown())
            return;
        *pending = false;
        window.CallAfter([&window] { window.Maximize(); });
    });
}
