// Tooltips and accessible names of the editor's controls.
#include "editor/control_description.h"

#include <gtk/gtk.h>
#include <wx/window.h>

void DescribeControl(wxWindow* control, const wxString& text)
{
    control->SetToolTip(text);
    // The toolkit is built without an accessibility layer of its own, so
    // the name goes to the GTK widget's, which screen readers read.
    auto* widget = static_cast<GtkWidget*>(control->GetHandle());
    if (AtkObject* accessible = widget ? gtk_widget_get_accessible(widget) : nullptr)
        atk_object_set_name(accessible, text.utf8_str());
}
