// Asking the user for the path of a program file or of a picture to save.
#pragma once

#include <functional>

#include <wx/string.h>

class wxWindow;

// Shows a file dialog with the program file filters; returns the chosen path,
// or an empty string when the user cancelled. `style` is wxFD_OPEN or
// wxFD_SAVE. To save, a name typed without extension while the program
// filter is selected gets ".tvl", as the Windows dialog itself does, and a
// file already at the path that results is only replaced once the user says
// so (the dialog's own question would be about the name as typed); "No"
// cancels. The dialog opens on the folder and name of `current`, the
// program's own file, where it has one.
wxString AskProgramPath(wxWindow* parent, const wxString& message, long style,
                        const wxString& current = wxString());

// Shows a file dialog for saving a PNG picture; a name without extension gets
// ".png", and an existing file is only replaced once the user says so.
// Returns the path, or an empty string when the user cancelled.
wxString AskPicturePath(wxWindow* parent, const wxString& message);

// What a file dialog gives back: the path as the user chose it (empty when
// cancelled) and which of its filters was selected, 0 being the first.
struct ChosenPath {
    // Not explicit: an asker may answer with a bare path.
    ChosenPath(const wxString& chosen = wxString(), int filter = 0)
        : path(chosen), filterIndex(filter)
    {
    }
    wxString path;
    int filterIndex;
};

// GTK's file chooser cannot be driven from outside, so whatever needs to run
// the commands without a person may put its own asker in place of every
// file dialog above (it gets the message and style the dialog would show,
// and may answer with a path alone for the first filter); the previous one
// is returned. An empty asker brings the dialogs back.
using ProgramPathAsker = std::function<ChosenPath(wxWindow*, const wxString&, long)>;
ProgramPathAsker ReplaceProgramPathAsker(ProgramPathAsker asker);
// While an asker answers: the path the file dialog would have opened on
// (empty when it opens on no file).
const wxString& ProposedProgramPath();
