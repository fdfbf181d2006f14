// Tooltips, accessible names and descriptions of the editor's controls,
// through wxWidgets' own accessibility on Windows.
#include "editor/control_description.h"
#include "editor/control_description_platform.h"

#include <wx/access.h>
#include <wx/window.h>

namespace {

// Tells screen readers the control's description as its name, and what is
// wrong with its value as its description; everything else they ask is
// answered by the system's own accessibility for the control.
class NamedAccessible : public wxAccessible {
public:
    NamedAccessible(wxWindow* control, const wxString& name) : wxAccessible(control), m_name(name) {}

    wxAccStatus GetName(int childId, wxString* name) override
    {
        // A control only marked, never described, keeps the name the system
        // gives it (a label's text).
        if (childId != wxACC_SELF || m_name.empty())
            return wxACC_NOT_IMPLEMENTED;
        *name = m_name;
        return wxACC_OK;
    }

    wxAccStatus GetDescription(int childId, wxString* description) override
    {
        if (childId != wxACC_SELF || m_description.empty())
            return wxACC_NOT_IMPLEMENTED;
        *description = m_description;
        return wxACC_OK;
    }

    void SetDescription(const wxString& description) { m_description = description; }

private:
    wxString m_name;
    wxString m_description;
};

}  // namespace

// Windows names no colour for errors; this red reads on the light
// backgrounds of its controls, as on Linux where a theme names none.
wxColour ErrorColour(wxWindow*)
{
    return wxColour(0xCC, 0x00, 0x00);
}

void DescribeControl(wxWindow* control, const wxString& text)
{
    control->SetToolTip(text);
    // The window owns its accessible object and deletes the one it had.
    control->SetAccessible(new NamedAccessible(control, text));
}

void SetAccessibleDescription(wxWindow* control, const wxString& description)
{
    auto* accessible = dynamic_cast<NamedAccessible*>(control->GetAccessible());
    if (accessible == nullptr) {
        accessible = new NamedAccessible(control, wxEmptyString);
        control->SetAccessible(accessible);
    }
    accessible->SetDescription(description);
}
