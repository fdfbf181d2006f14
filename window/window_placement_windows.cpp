// A new window's place on Windows, where the toolkit's own move and maximize
// are the system's and are kept for the first showing.
#include "window/window_placement.h"

#include <wx/toplevel.h>

void PlaceBeforeShowing(wxTopLevelWindow& window, const wxPoint& position)
{
    // -1 is a place too (a window touching the left edge), not "unchanged".
    window.SetSize(position.x, position.y, wxDefaultCoord, wxDefaultCoord,
                   wxSIZE_USE_EXISTING | wxSIZE_ALLOW_MINUS_ONE);
}

// The system shows the window maximized, with its size and place until then
// as its restored ones.
void MaximizeWhenShown(wxTopLevelWindow& window)
{
    window.Maximize();
}
