// The chosen path of GTK's file chooser, as bytes: the toolkit's own
// conversion gives an empty path for a name that is not UTF-8.
#include "file/file_dialog_path.h"

#include <gtk/gtk.h>

#include <wx/filedlg.h>

#include "file/path_bytes.h"

wxString ChosenFilePath(wxFileDialog& dialog)
{
    gchar* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog.GetHandle()));
    if (!name)
        return dialog.GetPath();
    const wxString path = PathFromBytes(name);
    g_free(name);
    return path;
}
