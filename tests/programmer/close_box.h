// The close box of a window, pressed the way a window manager reports it.
#pragma once

class wxTopLevelWindow;

// Sends the window the request to close that a window manager sends when
// its close box is clicked (WM_DELETE_WINDOW), so that it arrives through
// the toolkit like a real click, with or without a window manager running.
// False when the window cannot be found on the display.
bool PressCloseBox(const wxTopLevelWindow& window);
