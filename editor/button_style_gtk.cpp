// Tight buttons on GTK: a style sheet of the button's own.
#include "editor/button_style.h"

#include <gtk/gtk.h>
#include <wx/string.h>
#include <wx/window.h>

void MakeButtonTight(wxWindow* button, int sidePadding)
{
    const wxString style = wxString::Format(
        "button { padding: 0 %dpx; min-width: 0; min-height: 0; }", sidePadding);
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, style.utf8_str(), -1, nullptr);
    gtk_style_context_add_provider(
        gtk_widget_get_style_context(static_cast<GtkWidget*>(button->GetHandle())),
        GTK_STYLE_PROVIDER(provider), GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);
    // The size measured while the button was made had the theme's padding.
    button->InvalidateBestSize();
}
