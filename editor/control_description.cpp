// Problem marks of the editor's controls, the same on every platform; what
// differs is how the accessibility layer hears of them.
#include "editor/control_description.h"

#include <wx/window.h>

#include "editor/control_description_platform.h"

namespace {

wxString MarkedToolTip(const wxString& text, const wxString& problem)
{
    if (problem.empty() || text.empty())
        return problem + text;
    return problem + "\n" + text;
}

}  // namespace

void DescribeWindow(wxWindow* window, const wxString& text)
{
    SetAccessibleDescription(window, text);
}

void ShowProblem(wxWindow* control, const wxString& text, const wxString& problem)
{
    const wxString toolTip = MarkedToolTip(text, problem);
    if (control->GetToolTipText() == toolTip)
        return;
    control->SetToolTip(toolTip);
    control->SetForegroundColour(problem.empty() ? wxNullColour : ErrorColour(control));
    control->Refresh();
    SetAccessibleDescription(control, problem.empty() ? text : problem);
    SetAccessibleInvalid(control, !problem.empty());
}
