// Asking the user for the path of a program file or of a picture to save.
#pragma once

#include <functional>

#include <wx/string.h>

class wxWindow;

// Shows a file dialog with the program file filters; returns the chosen path,
// or an empty string when the user cancelled. `style` is wxFD_OPEN or
// wxFD_SAVE (with its overwrite question).
wxString AskProgramPath(wxWindow* parent, const wxString& message, long style);

// Shows a file dialog for saving a PNG picture, with the overwrite question;
// returns the chosen path, or an empty string when the user cancelled.
wxString AskPicturePath(wxWindow* parent, const wxString& message);

// GTK's file chooser cannot be driven from outside, so whatever needs to run
// the commands without a person may put its own asker in place of every
// file dialog above (it gets the message and style the dialog would show);
// the previous one is returned. An empty asker brings the dialogs back.
using ProgramPathAsker = std::function<wxString(wxWindow*, const wxString&, long)>;
ProgramPathAsker ReplaceProgramPathAsker(ProgramPathAsker asker);
