// The path a file dialog was left with, as the file system has it.
#pragma once

#include <wx/string.h>

class wxFileDialog;

// The chosen path of a dialog that was answered with OK, kept as its bytes
// (see path_bytes.h) where the system's names need not be UTF-8; one
// implementation per platform.
wxString ChosenFilePath(wxFileDialog& dialog);
