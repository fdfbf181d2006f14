// The screen kept awake on X11: the X server's screensaver and display power
// saving suspended for this program's connection, and where the session has
// a desktop screensaver service on D-Bus (which watches idleness itself and
// may not use the server's), an inhibition of it as well.
#include "programmer/screen_awake.h"

#include <cstdlib>

#include <X11/extensions/scrnsaver.h>
#include <gdk/gdkx.h>
#include <gio/gio.h>

namespace {

constexpr char kService[] = "org.freedesktop.ScreenSaver";
constexpr int kCallTimeoutMs = 1000;

GVariant* Call(GDBusConnection* bus, const char* service, const char* path, const char* interface,
               const char* method, GVariant* arguments, const GVariantType* replyType)
{
    return g_dbus_connection_call_sync(bus, service, path, interface, method, arguments, replyType,
                                       G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs, nullptr,
                                       nullptr);
}

bool ServiceRuns(GDBusConnection* bus)
{
    GVariant* reply = Call(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                           "org.freedesktop.DBus", "NameHasOwner", g_variant_new("(s)", kService),
                           G_VARIANT_TYPE("(b)"));
    if (reply == nullptr)
        return false;
    gboolean owned = FALSE;
    g_variant_get(reply, "(b)", &owned);
    g_variant_unref(reply);
    return owned != FALSE;
}

}  // namespace

struct ScreenKeptAwake::Hold {
    Display* display = nullptr;  // suspended through it
    GDBusConnection* bus = nullptr;
    guint32 cookie = 0;
    bool inhibited = false;
};

ScreenKeptAwake::ScreenKeptAwake() : m_hold(std::make_unique<Hold>())
{
    GdkDisplay* gdk = gdk_display_get_default();
    if (gdk != nullptr && GDK_IS_X11_DISPLAY(gdk)) {
        Display* display = gdk_x11_display_get_xdisplay(gdk);
        int eventBase = 0, errorBase = 0;
        if (XScreenSaverQueryExtension(display, &eventBase, &errorBase)) {
            XScreenSaverSuspend(display, True);
            XFlush(display);
            m_hold->display = display;
        }
    }
    // Only a session bus that is there: asking for one without an address
    // would start a bus of its own.
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr)
        return;
    m_hold->bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (m_hold->bus == nullptr || !ServiceRuns(m_hold->bus))
        return;
    GVariant* reply = Call(m_hold->bus, kService, "/org/freedesktop/ScreenSaver", kService,
                           "Inhibit",
                           g_variant_new("(ss)", "Tavlin", "Sending a program to the timer"),
                           G_VARIANT_TYPE("(u)"));
    if (reply == nullptr)
        return;
    g_variant_get(reply, "(u)", &m_hold->cookie);
    g_variant_unref(reply);
    m_hold->inhibited = true;
}

ScreenKeptAwake::~ScreenKeptAwake()
{
    if (m_hold->inhibited) {
        GVariant* reply = Call(m_hold->bus, kService, "/org/freedesktop/ScreenSaver", kService,
                               "UnInhibit", g_variant_new("(u)", m_hold->cookie), nullptr);
        if (reply != nullptr)
            g_variant_unref(reply);
    }
    if (m_hold->bus != nullptr)
        g_object_unref(m_hold->bus);
    if (m_hold->display != nullptr) {
        XScreenSaverSuspend(m_hold->display, False);
        XFlush(m_hold->display);
    }
}

bool ScreenKeptAwake::Held() const
{
    return m_hold->display != nullptr || m_hold->inhibited;
}
