// A window's first allocation under GTK: its own size, not wxGTK's
// stand-in.
#include "window/first_allocation.h"

#include <algorithm>

#include <gtk/gtk.h>
#include <wx/toplevel.h>

void HoldContentsBeforeShowing(wxTopLevelWindow* window)
{
    GtkWidget* widget = window->GetHandle();
    if (widget == nullptr || gtk_widget_get_realized(widget))
        return;
    // What GTK's children of the window need: the menu bar, if any. (The
    // wx controls are laid out by wx, and ask GTK for nothing.)
    GtkRequisition contents;
    gtk_widget_get_preferred_size(widget, &contents, nullptr);
    // The size wxGTK has asked of GTK for the window, decorations left out.
    int width = 0;
    int height = 0;
    gtk_window_get_size(GTK_WINDOW(widget), &width, &height);
    const GtkAllocation allocation{0, 0, std::max(contents.width, width),
                                   std::max(contents.height, height)};
    // Not a layout of its own: the size at which GTK realizes the window and
    // lays it out until the window manager answers, as GTK's own realizing
    // would have left it.
    gtk_widget_set_allocation(widget, &allocation);
}
