// The file dialog of Open, Save and Save As.
#include "file/path_prompt.h"

#include <utility>

#include <wx/filedlg.h>

namespace {

wxString ShowFileDialog(wxWindow* parent, const wxString& message, long style)
{
    wxFileDialog dialog(parent, message, wxEmptyString, wxEmptyString,
                        "Tavlin timer files(*.tvl)|*.tvl|All files(*.*)|*.*", style,
                        wxDefaultPosition, wxDefaultSize, "filedlg");
    return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
}

ProgramPathAsker& CurrentAsker()
{
    static ProgramPathAsker asker = ShowFileDialog;
    return asker;
}

}  // namespace

wxString AskProgramPath(wxWindow* parent, const wxString& message, long style)
{
    return CurrentAsker()(parent, message, style);
}

ProgramPathAsker ReplaceProgramPathAsker(ProgramPathAsker asker)
{
    return std::exchange(CurrentAsker(), std::move(asker));
}
