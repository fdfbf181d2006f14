// Tooltips, accessible names and descriptions of the editor's controls,
// through GTK's accessibility layer.
#include "editor/control_description.h"
#include "editor/control_description_platform.h"

#include <gtk/gtk.h>
#include <wx/window.h>

namespace {

AtkObject* AccessibleOf(wxWindow* control)
{
    auto* widget = static_cast<GtkWidget*>(control->GetHandle());
    return widget ? gtk_widget_get_accessible(widget) : nullptr;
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

void SetAccessibleDescription(wxWindow* control, const wxString& description)
{
    if (AtkObject* accessible = AccessibleOf(control))
        atk_object_set_description(accessible, description.utf8_str());
}
