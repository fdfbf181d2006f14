// Keeps a top-level window at least as large as its controls need. The
// design's window sizes were chosen for other controls; a window manager's
// decorations, larger text or another theme can each need more.
#pragma once

#include <wx/gdicmn.h>

class wxTopLevelWindow;

// Makes the smallest size that holds the window's sizer, as the client area,
// the window's minimum (but never below `minimum`), and grows the window,
// each dimension on its own, where it is smaller. A size that holds the
// controls is left as it is. Call again when the controls' needs change.
void FitAroundControls(wxTopLevelWindow* window, const wxSize& minimum = wxDefaultSize);

// Fits the window around its controls now, and keeps its minimum following
// what they need later: the window manager reports the decorations it adds
// only once a window is shown, and a size set before that may leave the
// controls too little room.
void KeepAroundControls(wxTopLevelWindow* window, const wxSize& minimum = wxDefaultSize);
