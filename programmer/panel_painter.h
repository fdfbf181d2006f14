// Paints the flash panel's phases from the transmission worker, on a display
// connection of the worker's own, so that no work of the GUI thread stands
// between a swap's deadline and the screen. One source file per platform,
// chosen at build time: panel_painter_x11.cpp and panel_painter_windows.cpp
// (GDI).
#pragma once

#include <memory>
#include <mutex>

#include "programmer/screen_programmer.h"

// GUI thread: paints the panel's phase at once and returns once the window
// system has the colours, for Toggle and Reset.
void PaintPanelNow(ScreenProgrammer& panel);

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

// What the painters that draw from the worker share: the phase given to the
// panel and painted under one lock, which a repaint of the GUI thread takes
// too, so whichever comes last leaves the newest phase on the screen.
class LockedPanelPainter : public PanelPainter {
public:
    void Paint(ScreenProgrammer& panel, bool inverted) final
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        panel.SetPhase(inverted);
        Draw(inverted);
    }

    void Repaint(const ScreenProgrammer& panel) final
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Draw(panel.IsInverted());
    }

protected:
    // With m_mutex held: paints the two halves in the phase's colours and
    // returns once the window system has them.
    virtual void Draw(bool inverted) = 0;

    // Guards the painter's own state, which both threads may use.
    std::mutex m_mutex;
};
