// Puts a new top-level window where it is to appear, before it is first
// shown, and has it maximized: what differs between the platforms' toolkits
// about a window's first showing.
#pragma once

#include <wx/gdicmn.h>

class wxTopLevelWindow;

// The window's outer top-left corner (its frame's, under a window manager)
// is to be at `position` when it is first shown, whatever position the
// toolkit holds for it now; 0,0 is a place like any other.
void PlaceBeforeShowing(wxTopLevelWindow& window, const wxPoint& position);

// The window, not shown yet, is to be maximized once shown, with the size
// and place it has when it is shown as the ones it returns to when
// un-maximized.
void MaximizeWhenShown(wxTopLevelWindow& window);
