// Keeps a top-level window at least as large as its controls need. The
// design's window sizes were chosen for other controls; a window manager's
// decorations, larger text or another theme can each need more.
#pragma once

#include <wx/gdicmn.h>

class wxTopLevelWindow;

// Makes the smallest size that holds the window's sizer, as the client area,
// the window's minimum (but never below `minimum`), and grows the window,
// each dimension on its own, where it is smaller; a size that holds the
// controls is left as it is. Call it once, with the controls in place and
// before the window is shown. From then on the window follows its controls'
// needs by itself whenever it has nothing else to do: the window manager
// reports the decorations it adds only once a window is shown, controls take
// their final sizes only then, and the program may add controls.
void KeepAroundControls(wxTopLevelWindow* window, const wxSize& minimum = wxDefaultSize);
