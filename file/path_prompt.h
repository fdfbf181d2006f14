// Asking the user for the path of a program file.
#pragma once

#include <functional>

#include <wx/string.h>

class wxWindow;

// Shows a file dialog with the program file filters; returns the chosen path,
// or an empty string when the user cancelled. `style` is wxFD_OPEN or
// wxFD_SAVE (with its overwrite question).
wxString AskProgramPath(wxWindow* parent, const wxString& message, long style);

// GTK's file chooser cannot be driven from outside, so whatever needs to run
// the file commands without a person may put its own asker in place; the
// previous one is returned.
using ProgramPathAsker = std::function<wxString(wxWindow*, const wxString&, long)>;
ProgramPathAsker ReplaceProgramPathAsker(ProgramPathAsker asker);
