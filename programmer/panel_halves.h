// The two halves of the flash panel as its paint handler draws them, shared
// with the painters that draw the worker's swaps without the toolkit.
#pragma once

// The halves lie this far apart from the middle, so the sensor's two spots
// never see a mixed edge: a divider of six units between them.
constexpr int kPanelHalfDivider = 3;

// Across a panel `width` units wide: the left half from 0, the right half
// from RightHalfX up to the panel's right edge and no farther.
constexpr int LeftHalfWidth(int width)
{
    return width / 2 - kPanelHalfDivider;
}
constexpr int RightHalfX(int width)
{
    return width / 2 + kPanelHalfDivider;
}
constexpr int RightHalfWidth(int width)
{
    return width - RightHalfX(width);
}

struct PanelRect {
    int x = 0, y = 0;
    int width = 0, height = 0;
};

struct PanelHalves {
    PanelRect left, right;
};

// The paint handler draws each half as a rectangle outlined in black, one
// unit wide. A swap changes only the colours inside the outlines:
// these are those insides, in pixels from the panel's corner, for a panel
// `width` by `height` units of `pixelsPerUnit` pixels each. A half too small
// to have an inside is empty (width and height 0).
PanelHalves PanelHalvesInside(int width, int height, int pixelsPerUnit);
