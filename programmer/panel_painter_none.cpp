// Platforms without a display connection of the worker's own: the worker
// hands every swap to the GUI thread.
#include "programmer/panel_painter.h"

#include "programmer/screen_programmer.h"

std::unique_ptr<PanelPainter> PanelPainter::For(const ScreenProgrammer&)
{
    return nullptr;
}

void PaintPanelNow(ScreenProgrammer& panel)
{
    // A frame drawn by the paint handler is late but keeps the panel showing
    // its phase.
    panel.Refresh(false);
    panel.Update();
}
