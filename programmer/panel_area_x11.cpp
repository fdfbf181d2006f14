// Where the flash panel lies in its top-level X window.
#include "programmer/panel_area_x11.h"

#include <gtk/gtk.h>
#include <wx/toplevel.h>

#include "programmer/screen_programmer.h"

GdkWindow* TopLevelWindowOf(const ScreenProgrammer& panel)
{
    const wxWindow* top = wxGetTopLevelParent(const_cast<ScreenProgrammer*>(&panel));
    if (top == nullptr || top->GetHandle() == nullptr)
        return nullptr;
    return gtk_widget_get_window(static_cast<GtkWidget*>(top->GetHandle()));
}

PanelArea AreaOf(const ScreenProgrammer& panel, GdkWindow* top)
{
    // GTK counts in its own units, which GDK_SCALE makes larger than pixels.
    const int scale = gdk_window_get_scale_factor(top);
    int topX = 0, topY = 0;
    gdk_window_get_origin(top, &topX, &topY);
    const wxPoint origin = panel.ClientToScreen(wxPoint(0, 0));
    const wxSize size = panel.GetClientSize();
    return {(origin.x - topX) * scale, (origin.y - topY) * scale, size.x * scale, size.y * scale,
            PanelHalvesInside(size.x, size.y, scale)};
}

std::optional<PanelArea> CurrentAreaOf(const ScreenProgrammer& panel)
{
    GdkWindow* top = TopLevelWindowOf(panel);
    if (top == nullptr)
        return std::nullopt;
    return AreaOf(panel, top);
}
