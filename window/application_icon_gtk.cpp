// The icon on GTK: the one the desktop's icon theme holds under the
// program's name, as installed with its desktop file (packaging/); a
// window started from the build folder has the theme's fallback.
#include "window/application_icon.h"

#include <gtk/gtk.h>
#include <wx/toplevel.h>

void SetApplicationIcon(wxTopLevelWindow& window)
{
    gtk_window_set_icon_name(GTK_WINDOW(window.GetHandle()), "example.tavlin.Programmer");
}
