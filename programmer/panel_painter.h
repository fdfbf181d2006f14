// Paints the flash panel's phases from the transmission worker, on a display
// connection of the worker's own, so that no work of the GUI thread stands
// between a swap's deadline and the screen. One source file per platform,
// chosen at build time: panel_painter_x11.cpp, and panel_painter_none.cpp
// where there is no such connection and the worker hands its swaps to the
// GUI thread instead.
#pragma once

#include <memory>

class ScreenProgrammer;

class PanelPainter {
public:
    virtual ~PanelPainter() = default;

    // GUI thread: a painter for the panel where it lies now in its top-level
    // window; nothing when its display cannot be drawn on from another
    // thread (no X11, or a window not yet on the screen).
    static std::unique_ptr<PanelPainter> For(const ScreenProgrammer& panel);

    // GUI thread: takes the panel's place and size anew, after a resize.
    virtual void Follow(const ScreenProgrammer& panel) = 0;

    // Worker thread: paints the two halves in the colours of the phase and
    // returns once the display server has drawn them.
    virtual void Paint(bool inverted) = 0;
};
