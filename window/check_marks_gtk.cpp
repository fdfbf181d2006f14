// The check mark of GTK's default theme from its pre-rendered picture.
#include "window/check_marks.h"

#include <cstring>

#include <gtk/gtk.h>

namespace {

// The picture that the theme itself names as the SVG's stand-in.
constexpr char kMarkPicture[] = "/org/gtk/libgtk/theme/Adwaita/assets/check-symbolic.symbolic.png";

bool DefaultThemeAtScaleOne(GdkDisplay* display)
{
    gchar* theme = nullptr;
    // The property comes back as a newly allocated string, null if unset, so it is compared before
    // being freed here.
    g_object_get(gtk_settings_get_default(), "gtk-theme-name", &theme, nullptr);
    const bool adwaita = theme != nullptr && std::strcmp(theme, "Adwaita") == 0;
    g_free(theme);
    // The style sheet names this picture by its path, so GTK's built-in resources must really hold
    // it.
    if (!adwaita || !g_resources_get_info(kMarkPicture, G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr,
                                          nullptr, nullptr))
        return false;
    // The style rule covers the whole screen, not one monitor, so with scales 1 and 2 side by side
    // the answer is false.
    for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
        if (gdk_monitor_get_scale_factor(gdk_display_get_monitor(display, i)) != 1)
            return false;
    }
    return true;
}

}  // namespace

void DrawCheckMarksQuickly()
{
    static bool done = false;
    GdkDisplay* display = gdk_display_get_default();
    if (done || display == nullptr)
        return;
    // Set only once a display exists: a call without one leaves a later call free to try, while a
    // refused theme is not examined again.
    done = true;
    if (!DefaultThemeAtScaleOne(display))
        return;
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider,
                                    "check:checked { -gtk-icon-source: -gtk-recolor(url("
                                    "\"resource:///org/gtk/libgtk/theme/Adwaita/assets/"
                                    "check-symbolic.symbolic.png\")); }",
                                    -1, nullptr);
    // Application priority ranks above the theme's, so this rule wins over the theme's own icon
    // source.
    gtk_style_context_add_provider_for_screen(gdk_display_get_default_screen(display),
                                              GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    // The screen holds its own reference, which keeps the provider alive.
    g_object_unref(provider);
}
