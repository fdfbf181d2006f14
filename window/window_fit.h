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
// before the window is shown. From then on the window's minimum follows by
// itself what only the toolkit knows of: the decorations the window manager
// adds once the window is shown, controls that take their final sizes only
// then, and the screen's scale. What the program changes, it reports with
// FitAroundControls. The window is also given a first layout that holds its
// menu bar (see HoldContentsBeforeShowing).
void KeepAroundControls(wxTopLevelWindow* window, const wxSize& minimum = wxDefaultSize);

// Fits a window kept by KeepAroundControls around its controls again, at
// once: call it after adding, removing, showing or hiding controls, or
// giving a control a text of another length, once the window is laid out.
// A window not kept is left as it is.
void FitAroundControls(wxTopLevelWindow* window);
