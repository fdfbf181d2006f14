// Tight buttons on GTK: a style sheet of the button's own.
#include "editor/button_style.h"

#include <vector>

#include <gtk/gtk.h>
#include <wx/string.h>
#include <wx/window.h>

namespace {

// GTK gives a label its final font only as it styles the window on the
// screen, after the toolkit may have measured and kept the button's size
// (at larger text the label then needs pixels more than it was given): the
// size is measured again whenever GTK styles the button anew, and the
// windows around it laid out for it.
void OnStyleUpdated(GtkWidget*, gpointer data)
{
    auto* button = static_cast<wxWindow*>(data);
    // GTK styles a widget anew as it takes it apart too.
    if (button->IsBeingDeleted())
        return;
    const wxSize before = button->GetBestSize();
    button->InvalidateBestSize();
    if (button->GetBestSize() == before)
        return;
    button->CallAfter([button] {
        std::vector<wxWindow*> around;
        for (wxWindow* window = button->GetParent(); window != nullptr;
             window = window->GetParent()) {
            around.push_back(window);
            if (window->IsTopLevel())
                break;
        }
        // From the outside in: each window's size comes from the one around it.
        for (auto window = around.rbegin(); window != around.rend(); ++window)
            (*window)->Layout();
    });
}

}  // namespace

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
    g_signal_connect(button->GetHandle(), "style-updated", G_CALLBACK(&OnStyleUpdated), button);
}
