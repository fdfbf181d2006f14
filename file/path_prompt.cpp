// The file dialogs of Open, Save, Save As and Save Picture.
#include "file/path_prompt.h"

#include <utility>

#include <wx/filedlg.h>

namespace {

// Both askers end here when no replacement is set; any result but wxID_OK becomes the empty string
// that callers take as a cancel.
wxString ShowFileDialog(wxWindow* parent, const wxString& message, const wxString& wildcard,
                        long style)
{
    wxFileDialog dialog(parent, message, wxEmptyString, wxEmptyString, wildcard, style,
                        wxDefaultPosition, wxDefaultSize, "filedlg");
    return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
}

// Empty while the file dialogs are shown.
ProgramPathAsker& ReplacedAsker()
{
    // Built on first use and handed out by reference, so that the replacement below changes the
    // very object both askers test.
    static ProgramPathAsker asker;
    return asker;
}

}  // namespace

wxString AskProgramPath(wxWindow* parent, const wxString& message, long style)
{
    if (ReplacedAsker())
        return ReplacedAsker()(parent, message, style);
    return ShowFileDialog(parent, message, "Tavlin timer files(*.tvl)|*.tvl|All files(*.*)|*.*",
                          style);
}

wxString AskPicturePath(wxWindow* parent, const wxString& message)
{
    // Named once so that a replacement asker gets the same flags as the dialog.
    const long style = wxFD_SAVE | wxFD_OVERWRITE_PROMPT;
    if (ReplacedAsker())
        return ReplacedAsker()(parent, message, style);
    return ShowFileDialog(parent, message, "PNG pictures (*.png)|*.png", style);
}

ProgramPathAsker ReplaceProgramPathAsker(ProgramPathAsker asker)
{
    // Restore nested replacements in reverse order, each with the asker returned here.
    return std::exchange(ReplacedAsker(), std::move(asker));
}
