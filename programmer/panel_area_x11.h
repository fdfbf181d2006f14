// Where the flash panel lies in the X window of its dialog, for the painters
// on X11 that draw the worker's swaps on connections of their own.
#pragma once

#include <optional>

#include <gdk/gdk.h>

#include "programmer/panel_halves.h"

class ScreenProgrammer;

// In the display's pixels, from the top-level X window's corner.
struct PanelArea {
    int x = 0, y = 0;
    int width = 0, height = 0;
    PanelHalves halves;  // from the panel's own corner
};

// GUI thread: the panel's top-level GDK window, or nothing before it has one.
GdkWindow* TopLevelWindowOf(const ScreenProgrammer& panel);
// GUI thread: where the panel lies in that window now.
PanelArea AreaOf(const ScreenProgrammer& panel, GdkWindow* top);
// GUI thread: the same from the panel alone; nothing before it has a window.
std::optional<PanelArea> CurrentAreaOf(const ScreenProgrammer& panel);
