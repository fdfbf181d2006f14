// Tooltips, accessible names, roles, states and descriptions of the
// editor's controls, through wxWidgets' own accessibility (MSAA) on Windows.
#include "editor/control_description.h"
#include "editor/control_description_platform.h"

#include <optional>

#include <wx/access.h>
#include <wx/window.h>

namespace {

// What the editor tells screen readers of a control; everything else they
// ask is answered by the system's own accessibility for the control.
class EditorAccessible : public wxAccessible {
public:
    explicit EditorAccessible(wxWindow* control) : wxAccessible(control) {}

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

    wxAccStatus GetRole(int childId, wxAccRole* role) override
    {
        if (childId != wxACC_SELF || !m_role)
            return wxACC_NOT_IMPLEMENTED;
        *role = *m_role;
        return wxACC_OK;
    }

    wxAccStatus GetState(int childId, long* state) override
    {
        // Only a toggle's state is the editor's; the system's own states of
        // a window are rebuilt from it, as MSAA has no way to add one.
        if (childId != wxACC_SELF || !m_pressed)
            return wxACC_NOT_IMPLEMENTED;
        wxWindow* window = GetWindow();
        long states = 0;
        if (window->AcceptsFocus())
            states |= wxACC_STATE_SYSTEM_FOCUSABLE;
        if (wxWindow::FindFocus() == window)
            states |= wxACC_STATE_SYSTEM_FOCUSED;
        if (!window->IsEnabled())
            states |= wxACC_STATE_SYSTEM_UNAVAILABLE;
        if (!window->IsShownOnScreen())
            states |= wxACC_STATE_SYSTEM_INVISIBLE;
        if (*m_pressed)
            states |= wxACC_STATE_SYSTEM_PRESSED;
        *state = states;
        return wxACC_OK;
    }

    wxAccStatus GetValue(int childId, wxString* value) override
    {
        // A progress bar's value is a text in MSAA ("21%" by default).
        if (childId != wxACC_SELF || !m_valueText)
            return wxACC_NOT_IMPLEMENTED;
        *value = *m_valueText;
        return wxACC_OK;
    }

    wxString m_name;
    wxString m_description;
    std::optional<wxAccRole> m_role;
    std::optional<bool> m_pressed;
    std::optional<wxString> m_valueText;
};

// The control's own accessible object, made on first use; the window owns
// it.
EditorAccessible& AccessibleOf(wxWindow* control)
{
    auto* accessible = dynamic_cast<EditorAccessible*>(control->GetAccessible());
    if (accessible == nullptr) {
        accessible = new EditorAccessible(control);
        control->SetAccessible(accessible);
    }
    return *accessible;
}

void NotifyChange(int event, wxWindow* control)
{
    wxAccessible::NotifyEvent(event, control, wxOBJID_CLIENT, wxACC_SELF);
}

// Change: sets one property of the control's accessible object and tells
// screen readers with EVENT, only when the value really changes.
template <typename Property, typename Value>
void Change(wxWindow* control, Property EditorAccessible::*property, const Value& value, int event)
{
    EditorAccessible& accessible = AccessibleOf(control);
    if (accessible.*property == value)
        return;
    accessible.*property = value;
    NotifyChange(event, control);
}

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
    SetAccessibleName(control, text);
}

void SetAccessibleName(wxWindow* control, const wxString& name)
{
    Change(control, &EditorAccessible::m_name, name, wxACC_EVENT_OBJECT_NAMECHANGE);
}

void SetAccessibleDescription(wxWindow* control, const wxString& description)
{
    AccessibleOf(control).m_description = description;
    NotifyChange(wxACC_EVENT_OBJECT_DESCRIPTIONCHANGE, control);
}

wxString AccessibleDescription(wxWindow* control)
{
    return AccessibleOf(control).m_description;
}

// Announce names its control by the text, which would rename a button:
// changes are told as the focused control's description.
bool AnnouncementsHeard()
{
    return false;
}

// MSAA has no state for a value that is not valid; the problem's sentence,
// the description, is the nearest screen readers hear.
void SetAccessibleInvalid(wxWindow*, bool) {}

void SetAccessibleRole(wxWindow* control, AccessibleRole role)
{
    EditorAccessible& accessible = AccessibleOf(control);
    switch (role) {
    case AccessibleRole::kToggleButton:
        // MSAA's toggle button is a push button that can be pressed.
        accessible.m_role = wxROLE_SYSTEM_PUSHBUTTON;
        accessible.m_pressed = false;
        break;
    case AccessibleRole::kGrouping:
        accessible.m_role = wxROLE_SYSTEM_GROUPING;
        break;
    case AccessibleRole::kDialog:
        accessible.m_role = wxROLE_SYSTEM_DIALOG;
        break;
    }
}

void SetAccessiblePressed(wxWindow* control, bool pressed)
{
    Change(control, &EditorAccessible::m_pressed, pressed, wxACC_EVENT_OBJECT_STATECHANGE);
}

void SetAccessibleValueText(wxWindow* control, const wxString& text)
{
    Change(control, &EditorAccessible::m_valueText, text, wxACC_EVENT_OBJECT_VALUECHANGE);
}

void Announce(wxWindow* control, const wxString& text)
{
    // The nearest wx offers to a live region: the label's name is the text,
    // and the system's live-region event says it changed.
    constexpr int kLiveRegionChanged = 0x8019;  // EVENT_OBJECT_LIVEREGIONCHANGED
    SetAccessibleName(control, text);
    NotifyChange(kLiveRegionChanged, control);
}

// Windows names a control by a label beside it only when the control has no
// name of its own, and every control of the editor that takes the focus has
// one.
void KeepFromLabelling(wxWindow*) {}
