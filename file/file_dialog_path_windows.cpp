// The chosen path of the Windows file dialog: Windows names are UTF-16,
// which the toolkit's string holds as it is.
#include "file/file_dialog_path.h"

#include <wx/filedlg.h>

wxString ChosenFilePath(wxFileDialog& dialog)
{
    return dialog.GetPath();
}
