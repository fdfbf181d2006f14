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

    // Worker thread: gives the panel the phase, so that the paint handler
    // draws it from now on, then paints the two halves in its colours and
    // returns once the display server has drawn them.
    virtual void Paint(ScreenProgrammer& panel, bool inverted) = 0;

    // GUI thread, once the toolkit has put a paint of the panel on the
    // screen: paints the phase the panel has now over it. A swap painted
    // by the worker while the toolkit was painting could otherwise be
    // covered by the old phase until the next swap.
    virtual void Repaint(const ScreenProgrammer& panel) = 0;
};
