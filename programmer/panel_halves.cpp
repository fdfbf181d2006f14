// The insides of the flash panel's two halves.
#include "programmer/panel_halves.h"

namespace {

PanelRect InsideOf(int x, int width, int height, int scale)
{
    // One unit of outline on every side.
    if (width <= 2 || height <= 2)
        return {};
    return {(x + 1) * scale, scale, (width - 2) * scale, (height - 2) * scale};
}

}  // namespace

PanelHalves PanelHalvesInside(int width, int height, int pixelsPerUnit)
{
    return {InsideOf(0, LeftHalfWidth(width), height, pixelsPerUnit),
            InsideOf(RightHalfX(width), RightHalfWidth(width), height, pixelsPerUnit)};
}
