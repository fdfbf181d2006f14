// What the X server really shows: a rectangle of the screen read straight
// from the root window (the toolkit's screen DC keeps showing its first
// grab on GTK 3).
#pragma once

#include <wx/image.h>

class wxWindow;

// The window's on-screen pixels, the screen's own (at a screen scale of 2
// each of the toolkit's units is two by two of them), or an empty image
// when the display cannot be read.
wxImage GrabFromScreen(const wxWindow* window);
