// The file dialogs of Open, Save, Save As and Save Picture, and the question
// before a file is replaced.
#include "file/path_prompt.h"

#include <utility>

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

#include "file/file_dialog_path.h"
#include "file/path_bytes.h"

namespace {

const char kProgramFilters[] = "Tavlin timer files(*.tvl)|*.tvl|All files(*.*)|*.*";
const char kPictureFilters[] = "PNG pictures (*.png)|*.png";

// Empty while the file dialogs are shown.
ProgramPathAsker& ReplacedAsker()
{
    // Built on first use and handed out by reference, so that the replacement below changes the
    // very object both askers test.
    static ProgramPathAsker asker;
    return asker;
}

wxString& Proposed()
{
    static wxString path;
    return path;
}

ChosenPath ShowFileDialog(wxWindow* parent, const wxString& message, const wxString& wildcard,
                          long style, const wxString& current = wxString())
{
    if (ReplacedAsker()) {
        Proposed() = current;
        ChosenPath chosen = ReplacedAsker()(parent, message, style);
        Proposed().clear();
        return chosen;
    }
    const wxFileName proposed(current);
    wxFileDialog dialog(parent, message, current.empty() ? wxString() : proposed.GetPath(),
                        current.empty() ? wxString() : proposed.GetFullName(), wildcard, style,
                        wxDefaultPosition, wxDefaultSize, "filedlg");
    if (dialog.ShowModal() != wxID_OK)
        return {};
    return {ChosenFilePath(dialog), dialog.GetFilterIndex()};
}

bool AskToReplace(wxWindow* parent, const wxString& path)
{
    const wxFileName name(path);
    wxMessageDialog question(
        parent, wxString::Format("A file named \"%s\" already exists. Do you want to replace it?",
                                 ShownPath(name.GetFullName())),
        "Tavlin - Replace file?", wxYES_NO | wxNO_DEFAULT | wxICON_WARNING);
    question.SetExtendedMessage(
        wxString::Format("It is in the folder \"%s\". Replacing it overwrites what it holds.",
                         ShownPath(name.GetPath())));
    return question.ShowModal() == wxID_YES;
}

// The path to save to, or "" when the user cancelled the dialog or would
// not replace the file there. While the first filter is selected, a name
// without extension gets `extension`. The file dialog asks nothing itself:
// GTK's would ask about the name as typed, not the one written.
wxString AskPathToSave(wxWindow* parent, const wxString& message, const wxString& wildcard,
                       const wxString& extension, const wxString& current = wxString())
{
    const ChosenPath chosen = ShowFileDialog(parent, message, wildcard, wxFD_SAVE, current);
    if (chosen.path.empty())
        return wxString();
    wxString path = chosen.path;
    // A name that ends in a point has an extension, an empty one: the user
    // asked for exactly that name.
    if (chosen.filterIndex == 0 && !wxFileName(path).HasExt())
        path += "." + extension;
    if (wxFileName::Exists(path, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW) &&
        !AskToReplace(parent, path))
        return wxString();
    return path;
}

}  // namespace

wxString AskProgramPath(wxWindow* parent, const wxString& message, long style, const wxString& current)
{
    if (style & wxFD_SAVE)
        return AskPathToSave(parent, message, kProgramFilters, "tvl", current);
    return ShowFileDialog(parent, message, kProgramFilters, style, current).path;
}

wxString AskPicturePath(wxWindow* parent, const wxString& message)
{
    return AskPathToSave(parent, message, kPictureFilters, "png");
}

ProgramPathAsker ReplaceProgramPathAsker(ProgramPathAsker asker)
{
    // Restore nested replacements in reverse order, each with the asker returned here.
    return std::exchange(ReplacedAsker(), std::move(asker));
}

const wxString& ProposedProgramPath()
{
    return Proposed();
}
