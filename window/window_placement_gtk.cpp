// A new window's place on GTK under X11.
//
// wxGTK realizes a new window before it shows it, to learn the size of the
// window manager's frame first, and the X window is then made at 0,0. GTK
// maps it there even after gtk_window_move, and a window manager that
// honours a program's position (openbox) puts the frame at 0,0. Moving the
// realized window itself gives the map its place. And wxGTK passes on no
// position that equals the one it holds already (0,0 for a new window), so
// without gtk_window_move of our own the window manager would place a stored
// 0,0 where it likes.
//
// For the same reason a window maximized before it is shown is mapped at the
// tiny size of that early X window, which the window manager then keeps as
// its restored size, and wxGTK, which learns the frame's extents only later,
// cannot size it right afterwards. So the window is shown as it is and
// maximized once the window manager shows it at its own size.
#include "window/window_placement.h"

#include <gtk/gtk.h>
#include <wx/toplevel.h>

namespace {

struct Place {
    int x;
    int y;
};

void MoveRealizedWindow(GtkWidget* widget, gpointer data)
{
    const auto* place = static_cast<const Place*>(data);
    gdk_window_move(gtk_widget_get_window(widget), place->x, place->y);
    g_signal_handlers_disconnect_by_func(widget, reinterpret_cast<gpointer>(&MoveRealizedWindow), data);
}

void ForgetPlace(gpointer data, GClosure*)
{
    delete static_cast<Place*>(data);
}

}  // namespace

void PlaceBeforeShowing(wxTopLevelWindow& window, const wxPoint& position)
{
    // -1 is a place too (a window touching the left edge), not "unchanged".
    window.SetSize(position.x, position.y, wxDefaultCoord, wxDefaultCoord,
                   wxSIZE_USE_EXISTING | wxSIZE_ALLOW_MINUS_ONE);
    GtkWidget* widget = window.GetHandle();
    gtk_window_move(GTK_WINDOW(widget), position.x, position.y);
    if (gtk_widget_get_realized(widget)) {
        gdk_window_move(gtk_widget_get_window(widget), position.x, position.y);
        return;
    }
    g_signal_connect_data(widget, "realize", G_CALLBACK(&MoveRealizedWindow),
                          new Place{position.x, position.y}, &ForgetPlace, G_CONNECT_AFTER);
}

namespace {

// A window to be maximized once it is mapped at the size it was shown with.
struct PendingMaximize {
    wxTopLevelWindow* window;
    wxSize shownSize;
    bool mapped;
};

void MaximizeIfShownWhole(GtkWidget* widget, PendingMaximize& pending);

void NoteShowing(GtkWidget*, gpointer data)
{
    auto* pending = static_cast<PendingMaximize*>(data);
    pending->shownSize = pending->window->GetSize();
}

gboolean NoteMapped(GtkWidget* widget, GdkEvent*, gpointer data)
{
    auto* pending = static_cast<PendingMaximize*>(data);
    pending->mapped = true;
    MaximizeIfShownWhole(widget, *pending);
    return FALSE;
}

void NoteAllocation(GtkWidget* widget, GdkRectangle*, gpointer data)
{
    MaximizeIfShownWhole(widget, *static_cast<PendingMaximize*>(data));
}

void MaximizeIfShownWhole(GtkWidget* widget, PendingMaximize& pending)
{
    if (!pending.mapped || pending.window->GetSize() != pending.shownSize)
        return;
    // Frees `pending` once the handler running now has returned.
    g_signal_handlers_disconnect_matched(widget, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, &pending);
    gtk_window_maximize(GTK_WINDOW(widget));
}

void ForgetPendingMaximize(gpointer data, GClosure*)
{
    delete static_cast<PendingMaximize*>(data);
}

}  // namespace

void MaximizeWhenShown(wxTopLevelWindow& window)
{
    GtkWidget* widget = window.GetHandle();
    auto* pending = new PendingMaximize{&window, window.GetSize(), false};
    // The size once the window is fully made, when it is shown.
    g_signal_connect_data(widget, "realize", G_CALLBACK(&NoteShowing), pending, &ForgetPendingMaximize,
                          G_CONNECT_AFTER);
    g_signal_connect_after(widget, "map-event", G_CALLBACK(&NoteMapped), pending);
    g_signal_connect_after(widget, "size-allocate", G_CALLBACK(&NoteAllocation), pending);
}
