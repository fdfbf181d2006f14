// The flash panel's two halves filled with GDI in a phase's colours, as the
// worker's swaps paint them on Windows (panel_painter_windows.cpp,
// frame_clock_windows.cpp).
#pragma once

#include <windows.h>

#include "programmer/panel_halves.h"

// Fills the insides of the halves of a panel `width` by `height` pixels
// (wxWidgets' units on Windows), leaving the paint handler's outlines and
// the divider as they are, and hands the drawing to the window system.
inline void FillPanelHalves(HDC dc, int width, int height, bool inverted)
{
    const PanelHalves halves = PanelHalvesInside(width, height, 1);
    const auto dark = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    const auto light = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    const auto fill = [dc](const PanelRect& half, HBRUSH brush) {
        const RECT rect{half.x, half.y, half.x + half.width, half.y + half.height};
        if (half.width > 0 && half.height > 0)
            FillRect(dc, &rect, brush);
    };
    fill(halves.left, inverted ? light : dark);
    fill(halves.right, inverted ? dark : light);
    // GDI batches a thread's drawing calls; the hold that follows is the
    // data, so it may only begin once the window system has the colours.
    GdiFlush();
}
