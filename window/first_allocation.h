// A window shown for the first time holds its contents from the start; one
// implementation per platform.
#pragma once

class wxTopLevelWindow;

// Call it once, before the window is first shown. On the way to its first
// show, wxGTK realizes a window with a stand-in allocation of 2 x 1 pixels
// (so that realizing lays nothing out) and shows it once the window manager
// has told the decorations; GTK then lays the window out in its X window of
// that stand-in size until the window manager's answer brings the real one.
// A menu bar 1 pixel tall is less than its minimum, which GTK reports as a
// critical error, and the window's controls pass through that size. Given
// an allocation of its size (or of what its menu bar needs, where that is
// more) before it is realized, the window is realized at that size instead.
void HoldContentsBeforeShowing(wxTopLevelWindow* window);
