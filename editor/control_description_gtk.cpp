// Tooltips, accessible names, roles, states and descriptions of the
// editor's controls, through GTK's accessibility layer (ATK), which the
// accessibility bus reads.
#include "editor/control_description.h"
#include "editor/control_description_platform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gio/gio.h>
#include <gtk/gtk.h>
#include <wx/window.h>

namespace {

AtkObject* AccessibleOf(wxWindow* control)
{
    auto* widget = static_cast<GtkWidget*>(control->GetHandle());
    return widget ? gtk_widget_get_accessible(widget) : nullptr;
}

// GTK's accessible objects compute their states and values in their
// classes, and ATK has no way to add one to a single object. So the states
// and the value text the editor gives an object are kept on it, and its
// class's own answers are wrapped, once per class, to add them.
GQuark ExtraStatesQuark()
{
    static const GQuark quark = g_quark_from_static_string("tavlin-extra-states");
    return quark;
}

GQuark ValueTextQuark()
{
    static const GQuark quark = g_quark_from_static_string("tavlin-value-text");
    return quark;
}

using RefStateSet = AtkStateSet* (*)(AtkObject*);
using GetValueAndText = void (*)(AtkValue*, gdouble*, gchar**);

std::map<GType, RefStateSet>& ClassStateSets()
{
    static std::map<GType, RefStateSet> originals;
    return originals;
}

std::map<GType, GetValueAndText>& ClassValueTexts()
{
    static std::map<GType, GetValueAndText> originals;
    return originals;
}

// The function of the nearest wrapped class at or above `type`: a class
// made after the wrap inherits the wrapper, so the search goes up to the
// wrapped class.
template <class Function>
std::pair<GType, Function> OriginalAtOrAbove(const std::map<GType, Function>& originals,
                                             GType type)
{
    for (; type != 0; type = g_type_parent(type)) {
        auto found = originals.find(type);
        if (found != originals.end())
            return {type, found->second};
    }
    return {0, nullptr};
}

// The original a wrapper runs for an object. A wrapped class's own function
// may chain up to its parent class's, which is the wrapper again when that
// class is wrapped too (a check box's and a button's accessible classes,
// say): while the originals of an object run, the object's innermost one is
// remembered, and a wrapper entered again for that object runs the next
// original above it, so every chain ends at the top.
class OriginalCall {
public:
    template <class Function>
    OriginalCall(const std::map<GType, Function>& originals, gpointer object, Function& function)
    {
        GType from = G_OBJECT_TYPE(object);
        for (auto running = Running().rbegin(); running != Running().rend(); ++running) {
            if (running->first == object) {
                from = g_type_parent(running->second);
                break;
            }
        }
        const auto [type, original] = OriginalAtOrAbove(originals, from);
        function = original;
        Running().emplace_back(object, type);
    }
    ~OriginalCall() { Running().pop_back(); }
    OriginalCall(const OriginalCall&) = delete;
    OriginalCall& operator=(const OriginalCall&) = delete;

private:
    // The accessibility layer runs on the user-interface thread only.
    static std::vector<std::pair<gpointer, GType>>& Running()
    {
        static std::vector<std::pair<gpointer, GType>> running;
        return running;
    }
};

uint64_t ExtraStates(AtkObject* accessible)
{
    return reinterpret_cast<uintptr_t>(g_object_get_qdata(G_OBJECT(accessible), ExtraStatesQuark()));
}

AtkStateSet* RefStateSetWithExtras(AtkObject* accessible)
{
    RefStateSet original = nullptr;
    AtkStateSet* states;
    {
        const OriginalCall call(ClassStateSets(), accessible, original);
        states = original ? original(accessible) : atk_state_set_new();
    }
    const uint64_t extras = ExtraStates(accessible);
    for (int state = 0; state < ATK_STATE_LAST_DEFINED; ++state) {
        if (extras & (uint64_t{1} << state))
            atk_state_set_add_state(states, static_cast<AtkStateType>(state));
    }
    return states;
}

void GetValueWithText(AtkValue* value, gdouble* current, gchar** text)
{
    GetValueAndText original = nullptr;
    {
        const OriginalCall call(ClassValueTexts(), value, original);
        if (original)
            original(value, current, text);
        else if (current)
            *current = 0;
    }
    const auto* own = static_cast<const char*>(g_object_get_qdata(G_OBJECT(value), ValueTextQuark()));
    if (own && text) {
        if (original)
            g_free(*text);
        *text = g_strdup(own);
    }
}

void WrapStates(AtkObject* accessible)
{
    AtkObjectClass* klass = ATK_OBJECT_GET_CLASS(accessible);
    const GType type = G_OBJECT_CLASS_TYPE(klass);
    if (klass->ref_state_set == RefStateSetWithExtras)
        return;
    ClassStateSets()[type] = klass->ref_state_set;
    klass->ref_state_set = RefStateSetWithExtras;
}

void SetExtraState(AtkObject* accessible, AtkStateType state, bool on)
{
    WrapStates(accessible);
    const uint64_t bit = uint64_t{1} << state;
    const uint64_t before = ExtraStates(accessible);
    const uint64_t after = on ? before | bit : before & ~bit;
    if (after == before)
        return;
    g_object_set_qdata(G_OBJECT(accessible), ExtraStatesQuark(),
                       reinterpret_cast<gpointer>(static_cast<uintptr_t>(after)));
    atk_object_notify_state_change(accessible, state, on);
}

// An event's part as the registry may spell it, "StateChanged" or
// "state-changed": in small letters without dashes.
std::string PlainPart(const char* part)
{
    std::string plain;
    for (; *part != '\0'; ++part) {
        if (*part != '-')
            plain += static_cast<char>(g_ascii_tolower(*part));
    }
    return plain;
}

// Whether a listener registered as `registered` ("Object:Announcement:",
// "object:", "object:state-changed:focused") hears the event of these
// parts, given plain.
bool ListensFor(const char* registered, std::initializer_list<const char*> parts)
{
    gchar** wanted = g_strsplit(registered, ":", -1);
    bool hears = true;
    auto part = parts.begin();
    for (gchar** piece = wanted; hears && *piece != nullptr; ++piece) {
        if (**piece == '\0')
            continue;
        hears = part != parts.end() && PlainPart(*piece) == *part;
        if (part != parts.end())
            ++part;
    }
    g_strfreev(wanted);
    return hears;
}

// A connection of the editor's own to the accessibility bus, made when
// first needed; null when no such bus runs.
GDBusConnection* AccessibilityBus()
{
    static GDBusConnection* bus = [] () -> GDBusConnection* {
        // Without the bridge nobody hears the editor; without a session bus
        // asking for one would start one.
        const char* bridgeOff = g_getenv("NO_AT_BRIDGE");
        if (bridgeOff != nullptr && std::strcmp(bridgeOff, "1") == 0)
            return nullptr;
        const char* address = g_getenv("AT_SPI_BUS_ADDRESS");
        gchar* asked = nullptr;
        if (address == nullptr || *address == '\0') {
            if (g_getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr)
                return nullptr;
            GDBusConnection* session = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
            if (session == nullptr)
                return nullptr;
            GVariant* reply = g_dbus_connection_call_sync(
                session, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", nullptr,
                G_VARIANT_TYPE("(s)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, 500, nullptr, nullptr);
            g_object_unref(session);
            if (reply == nullptr)
                return nullptr;
            g_variant_get(reply, "(s)", &asked);
            g_variant_unref(reply);
            address = asked;
        }
        GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
            address,
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        g_free(asked);
        return connection;
    }();
    return bus;
}

// Takes a label's relations to the control it was made to name off both.
void GiveUpLabelledControl(GObject* object, GParamSpec*, gpointer)
{
    GtkLabel* label = GTK_LABEL(object);
    if (gtk_label_get_mnemonic_widget(label) != nullptr)
        gtk_label_set_mnemonic_widget(label, nullptr);
    AtkObject* accessible = gtk_widget_get_accessible(GTK_WIDGET(label));
    AtkRelationSet* relations = atk_object_ref_relation_set(accessible);
    if (AtkRelation* labelFor =
            atk_relation_set_get_relation_by_type(relations, ATK_RELATION_LABEL_FOR)) {
        GPtrArray* targets = atk_relation_get_target(labelFor);
        for (guint i = targets ? targets->len : 0; i > 0; --i) {
            auto* target = static_cast<AtkObject*>(g_ptr_array_index(targets, i - 1));
            atk_object_remove_relationship(target, ATK_RELATION_LABELLED_BY, accessible);
            atk_object_remove_relationship(accessible, ATK_RELATION_LABEL_FOR, target);
        }
    }
    g_object_unref(relations);
}

}  // namespace

namespace {

double Luminance(const wxColour& colour)
{
    const auto linear = [](unsigned char channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.Red()) + 0.7152 * linear(colour.Green()) +
           0.0722 * linear(colour.Blue());
}

double Contrast(const wxColour& a, const wxColour& b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

wxColour ErrorColour(wxWindow* control)
{
    GdkRGBA rgba;
    auto* widget = static_cast<GtkWidget*>(control->GetHandle());
    // Adwaita's, for a theme that names none.
    wxColour error(0xCC, 0x00, 0x00);
    if (widget &&
        gtk_style_context_lookup_color(gtk_widget_get_style_context(widget), "error_color", &rgba))
        error = wxColour(rgba);
    // Dark themes keep the light themes' red (Adwaita:dark's on its dark
    // grey is 2.3:1): the colour is lightened, its hue kept, until the text
    // reads at 4.5:1 on the control's background.
    const wxColour background = control->GetBackgroundColour();
    const bool darkBackground = Luminance(background) < 0.18;
    for (int step = 0; step < 20 && Contrast(error, background) < 4.5; ++step) {
        const auto towards = [darkBackground](unsigned char channel) {
            const int target = darkBackground ? 255 : 0;
            return static_cast<unsigned char>(channel + (target - channel) / 5);
        };
        error = wxColour(towards(error.Red()), towards(error.Green()), towards(error.Blue()));
    }
    return error;
}

void DescribeControl(wxWindow* control, const wxString& text)
{
    control->SetToolTip(text);
    SetAccessibleName(control, text);
}

void SetAccessibleName(wxWindow* control, const wxString& name)
{
    // The toolkit is built without an accessibility layer of its own, so
    // the name goes to the GTK widget's, which screen readers read.
    AtkObject* accessible = AccessibleOf(control);
    if (accessible == nullptr)
        return;
    const wxScopedCharBuffer utf8 = name.utf8_str();
    const char* had = atk_object_get_name(accessible);
    if (had == nullptr || std::strcmp(had, utf8.data()) != 0)
        atk_object_set_name(accessible, utf8.data());
}

void SetAccessibleDescription(wxWindow* control, const wxString& description)
{
    AtkObject* accessible = AccessibleOf(control);
    if (accessible == nullptr)
        return;
    // ATK tells nobody of an object's first description, as it would be
    // one the object was made with; one read from the tooltip until now
    // is no description of its own, and its change must be heard.
    if (accessible->description == nullptr) {
        const char* shown = atk_object_get_description(accessible);
        const std::string had = shown ? shown : "";
        atk_object_set_description(accessible, had.c_str());
    }
    atk_object_set_description(accessible, description.utf8_str());
}

wxString AccessibleDescription(wxWindow* control)
{
    AtkObject* accessible = AccessibleOf(control);
    const char* description = accessible ? atk_object_get_description(accessible) : nullptr;
    return description ? wxString::FromUTF8(description) : wxString();
}

bool AnnouncementsHeard()
{
    // The accessibility bus's registry lists the events its clients listen
    // for, as "object:announcement" or a prefix of it ("object:", "").
    GDBusConnection* bus = AccessibilityBus();
    if (bus == nullptr)
        return false;
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.a11y.atspi.Registry", "/org/a11y/atspi/registry", "org.a11y.atspi.Registry",
        "GetRegisteredEvents", nullptr, G_VARIANT_TYPE("(a(ss))"), G_DBUS_CALL_FLAGS_NONE, 500,
        nullptr, nullptr);
    if (reply == nullptr)
        return false;
    bool heard = false;
    GVariantIter* events = nullptr;
    g_variant_get(reply, "(a(ss))", &events);
    const char* listener = nullptr;
    const char* event = nullptr;
    while (!heard && g_variant_iter_loop(events, "(&s&s)", &listener, &event))
        heard = ListensFor(event, {"object", "announcement"});
    g_variant_iter_free(events);
    g_variant_unref(reply);
    return heard;
}

void SetAccessibleInvalid(wxWindow* control, bool invalid)
{
    if (AtkObject* accessible = AccessibleOf(control))
        SetExtraState(accessible, ATK_STATE_INVALID_ENTRY, invalid);
}

void SetAccessibleRole(wxWindow* control, AccessibleRole role)
{
    AtkObject* accessible = AccessibleOf(control);
    if (accessible == nullptr)
        return;
    switch (role) {
    case AccessibleRole::kToggleButton:
        atk_object_set_role(accessible, ATK_ROLE_TOGGLE_BUTTON);
        SetExtraState(accessible, ATK_STATE_CHECKABLE, true);
        break;
    case AccessibleRole::kGrouping:
        atk_object_set_role(accessible, ATK_ROLE_GROUPING);
        break;
    case AccessibleRole::kDialog:
        atk_object_set_role(accessible, ATK_ROLE_DIALOG);
        break;
    }
}

void SetAccessiblePressed(wxWindow* control, bool pressed)
{
    if (AtkObject* accessible = AccessibleOf(control)) {
        // GTK's own toggle buttons say "checked"; screen readers speak
        // either as "pressed".
        SetExtraState(accessible, ATK_STATE_PRESSED, pressed);
        SetExtraState(accessible, ATK_STATE_CHECKED, pressed);
    }
}

void SetAccessibleValueText(wxWindow* control, const wxString& text)
{
    AtkObject* accessible = AccessibleOf(control);
    if (accessible == nullptr || !ATK_IS_VALUE(accessible))
        return;
    auto* iface = static_cast<AtkValueIface*>(
        g_type_interface_peek(G_OBJECT_GET_CLASS(accessible), ATK_TYPE_VALUE));
    if (iface && iface->get_value_and_text != GetValueWithText) {
        ClassValueTexts()[G_OBJECT_TYPE(accessible)] = iface->get_value_and_text;
        iface->get_value_and_text = GetValueWithText;
    }
    const auto* had =
        static_cast<const char*>(g_object_get_qdata(G_OBJECT(accessible), ValueTextQuark()));
    const wxScopedCharBuffer utf8 = text.utf8_str();
    if (had && std::strcmp(had, utf8.data()) == 0)
        return;
    g_object_set_qdata_full(G_OBJECT(accessible), ValueTextQuark(), g_strdup(utf8.data()), g_free);
    g_object_notify(G_OBJECT(accessible), "accessible-value");
}

void Announce(wxWindow* control, const wxString& text)
{
    // ATK 2.46's signal, which the bridge passes on as the bus's
    // object:announcement. Screen readers that listen for it speak it; Orca
    // 43 does not, so a status that must be heard there is also told as the
    // focused control's description.
    if (AtkObject* accessible = AccessibleOf(control))
        g_signal_emit_by_name(accessible, "announcement", static_cast<const char*>(text.utf8_str()));
}

void KeepFromLabelling(wxWindow* label)
{
    auto* widget = static_cast<GtkWidget*>(label->GetHandle());
    if (widget == nullptr || !GTK_IS_LABEL(widget))
        return;
    // The toolkit makes a label the mnemonic widget's label of the control
    // that follows it, whenever it puts the window's tab order in place
    // (while idle, after any child was added), and GTK's accessibility names
    // that control by the label. So the label gives the control up each time.
    static const GQuark kept = g_quark_from_static_string("tavlin-kept-from-labelling");
    if (g_object_get_qdata(G_OBJECT(widget), kept) == nullptr) {
        g_object_set_qdata(G_OBJECT(widget), kept, widget);
        g_signal_connect(widget, "notify::mnemonic-widget", G_CALLBACK(GiveUpLabelledControl),
                         nullptr);
    }
    GiveUpLabelledControl(G_OBJECT(widget), nullptr, nullptr);
}
