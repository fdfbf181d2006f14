// Tooltips, accessible names and problem marks of the editor's controls.
#include "editor/control_description.h"

#include <gtk/gtk.h>
#include <wx/window.h>

namespace {

AtkObject* AccessibleOf(wxWindow* control)
{
    auto* widget = static_cast<GtkWidget*>(control->GetHandle());
    return widget ? gtk_widget_get_accessible(widget) : nullptr;
}

wxString MarkedToolTip(const wxString& text, const wxString& problem)
{
    if (problem.empty() || text.empty())
        return problem + text;
    return problem + "\n" + text;
}

}  // namespace

wxColour ErrorColour(wxWindow* control)
{
    GdkRGBA rgba;
    auto* widget = static_cast<GtkWidget*>(control->GetHandle());
    if (widget &&
        gtk_style_context_lookup_color(gtk_widget_get_style_context(widget), "error_color", &rgba))
        return wxColour(rgba);
    // Adwaita's, for a theme that names none.
    return wxColour(0xCC, 0x00, 0x00);
}

void DescribeControl(wxWindow* control, const wxString& text)
{
    control->SetToolTip(text);
    // The toolkit is built without an accessibility layer of its own, so
    // the name goes to the GTK widget's, which screen readers read.
    if (AtkObject* accessible = AccessibleOf(control))
        atk_object_set_name(accessible, text.utf8_str());
}

void ShowProblem(wxWindow* control, const wxString& text, const wxString& problem)
{
    const wxString toolTip = MarkedToolTip(text, problem);
    if (control->GetToolTipText() == toolTip)
        return;
    control->SetToolTip(toolTip);
    control->SetForegroundColour(problem.empty() ? wxNullColour : ErrorColour(control));
    control->Refresh();
    if (AtkObject* accessible = AccessibleOf(control))
        atk_object_set_description(accessible, (problem.empty() ? text : problem).utf8_str());
}
