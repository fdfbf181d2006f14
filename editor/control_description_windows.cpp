// Tooltips and accessible names of the editor's controls, on Windows.
#include "editor/control_description.h"

#include <wx/access.h>
#include <wx/window.h>

namespace {

// Tells screen readers the control's description as its name; everything
// else they ask is answered by the system's own accessibility for the
// control.
class NamedAccessible : public wxAccessible {
public:
    NamedAccessible(wxWindow* control, const wxString& name) : wxAccessible(control), m_name(name) {}

    wxAccStatus GetName(int childId, wxString* name) override
    {
        if (childId != wxACC_SELF)
            return wxACC_NOT_IMPLEMENTED;
        *name = m_name;
        return wxACC_OK;
    }

private:
    wxString m_name;
};

}  // namespace

void DescribeControl(wxWindow* control, const wxString& text)
{
    control->SetToolTip(text);
    // The window owns its accessible object and deletes the one it had.
    control->SetAccessible(new NamedAccessible(control, text));
}
