// Platforms without a display connection of the worker's own: the worker
// hands every swap to the GUI thread.
#include "programmer/panel_painter.h"

std::unique_ptr<PanelPainter> PanelPainter::For(const ScreenProgrammer&)
{
    return nullptr;
}
