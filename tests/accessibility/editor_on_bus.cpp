// The editor started on the accessibility bus, read through libatspi and
// driven through the X server's test extension.
#include "tests/accessibility/editor_on_bus.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>
// After GoogleTest: Xlib's macros (None, Bool) would rename its names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

// What a screen reader listens for: announcements, states, the focus, and
// new descriptions, which Orca 43 speaks for the focused control.
const char* const kHeardEvents[] = {"object:announcement", "object:state-changed", "focus:",
                                    "object:property-change:accessible-description"};

// Set once by SetEditorPath and read by each EditorOnBus when it starts the editor, so it must be
// set before the first one is constructed.
std::string editorPath;

// Takes ownership of a string the bus library allocated: it is copied, then freed with GLib's own
// g_free. A null, which a failed read gives, becomes "".
std::string Take(gchar* text)
{
    std::string result = text ? text : "";
    g_free(text);
    return result;
}

// The bus library reports failures through GError; a failed read of an
// object that went away reads as empty.
struct Error {
    // Has to be null when it is handed to a call, as GLib expects, so the code declares a fresh
    // Error for each call instead of using one twice.
    GError* error = nullptr;
    ~Error()
    {
        if (error)
            g_error_free(error);
    }
    // Lets "&error" be passed straight to a libatspi call. As a result the address of the wrapper
    // itself can't be taken this way.
    GError** operator&() { return &error; }
};

// Turns a state into the short name GLib registered for it, such as "focused", and a value the
// enum doesn't know into "?".
std::string StateNick(AtspiStateType state)
{
    GEnumClass* states = G_ENUM_CLASS(g_type_class_ref(ATSPI_TYPE_STATE_TYPE));
    GEnumValue* value = g_enum_get_value(states, state);
    // The nick belongs to the enum class, so it is copied before the class reference is dropped.
    std::string nick = value ? value->value_nick : "?";
    g_type_class_unref(states);
    return nick;
}

// One key of the X server's keyboard, pressed or released.
void SendKey(Display* display, KeySym symbol, bool press)
{
    // A key event carries a physical key, not a symbol. Shift isn't added here for a symbol on a
    // key's upper level, so the chord has to hold it.
    const KeyCode code = XKeysymToKeycode(display, symbol);
    ASSERT_NE(code, 0) << "no key for " << XKeysymToString(symbol);
    XTestFakeKeyEvent(display, code, press ? True : False, CurrentTime);
    XFlush(display);
}

// Gives the three modifiers their short names, mapped to the left-hand keys. Other names go to
// Xlib as they are, case included ("Tab", "Return", "t"), and an unknown one comes back as
// NoSymbol, which Press checks.
KeySym SymbolOf(const std::string& name)
{
    if (name == "ctrl")
        return XK_Control_L;
    if (name == "shift")
        return XK_Shift_L;
    if (name == "alt")
        return XK_Alt_L;
    return XStringToKeysym(name.c_str());
}

}  // namespace

// Each non-empty Accessible owns exactly one reference. With the copy operations declared there
// are no implicit moves, so returning or storing one in a vector may add and drop references.
Accessible::Accessible(const Accessible& other) : m_object(other.m_object)
{
    if (m_object)
        g_object_ref(m_object);
}

Accessible& Accessible::operator=(const Accessible& other)
{
    if (this != &other) {
        // The new object is referenced before the old one is released, so the count of an object
        // held on both sides doesn't dip in between.
        if (other.m_object)
            g_object_ref(other.m_object);
        if (m_object)
            g_object_unref(m_object);
        m_object = other.m_object;
    }
    return *this;
}

Accessible::~Accessible()
{
    if (m_object)
        g_object_unref(m_object);
}

// Like the other readers, this answers for an empty Accessible without a call on the bus, so the
// result of a failed Find can still be asked.
std::string Accessible::Role() const
{
    Error error;
    return m_object ? Take(atspi_accessible_get_role_name(m_object, &error)) : "";
}

std::string Accessible::Name() const
{
    Error error;
    return m_object ? Take(atspi_accessible_get_name(m_object, &error)) : "";
}

std::string Accessible::Description() const
{
    Error error;
    return m_object ? Take(atspi_accessible_get_description(m_object, &error)) : "";
}

std::set<std::string> Accessible::States() const
{
    std::set<std::string> nicks;
    if (!m_object)
        return nicks;
    AtspiStateSet* set = atspi_accessible_get_state_set(m_object);
    if (!set)
        return nicks;
    GArray* states = atspi_state_set_get_states(set);
    for (guint i = 0; states && i < states->len; ++i)
        nicks.insert(StateNick(g_array_index(states, AtspiStateType, i)));
    // The elements are plain enum values, so freeing the array with its storage is enough.
    if (states)
        g_array_free(states, TRUE);
    g_object_unref(set);
    return nicks;
}

std::string Accessible::ValueText() const
{
    if (!m_object)
        return "";
    // An object without a value interface gives null here. Otherwise the interface comes with its
    // own reference, released below.
    AtspiValue* value = atspi_accessible_get_value_iface(m_object);
    if (!value)
        return "";
    Error error;
    std::string text = Take(atspi_value_get_text(value, &error));
    g_object_unref(value);
    return text;
}

// The rectangle starts as all zeros and stays so when the object is empty, has no component
// interface or fails to answer.
Accessible::ScreenRect Accessible::Extents() const
{
    ScreenRect rect;
    if (!m_object)
        return rect;
    AtspiComponent* component = atspi_accessible_get_component_iface(m_object);
    if (!component)
        return rect;
    Error error;
    AtspiRect* extents = atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, &error);
    if (extents) {
        rect = {extents->x, extents->y, extents->width, extents->height};
        g_free(extents);
    }
    g_object_unref(component);
    return rect;
}

std::string Accessible::Text() const
{
    if (!m_object)
        return "";
    AtspiText* text = atspi_accessible_get_text_iface(m_object);
    if (!text)
        return "";
    Error error;
    // An end offset of -1 means up to the end of the text.
    std::string content = Take(atspi_text_get_text(text, 0, -1, &error));
    g_object_unref(text);
    return content;
}

// Reads only the first selection. The end offset is exclusive: with "hello" and a range from 1 to
// 3, the result is "el".
std::string Accessible::SelectedText() const
{
    if (!m_object)
        return "";
    AtspiText* text = atspi_accessible_get_text_iface(m_object);
    if (!text)
        return "";
    std::string selected;
    Error error;
    // A failed count isn't above zero, so it is treated like no selection.
    if (atspi_text_get_n_selections(text, &error) > 0) {
        Error rangeError;
        AtspiRange* range = atspi_text_get_selection(text, 0, &rangeError);
        if (range) {
            Error textError;
            selected = Take(atspi_text_get_text(text, range->start_offset, range->end_offset,
                                                &textError));
            g_free(range);
        }
    }
    g_object_unref(text);
    return selected;
}

std::vector<std::string> Accessible::LabelledBy() const
{
    std::vector<std::string> names;
    if (!m_object)
        return names;
    Error error;
    GArray* relations = atspi_accessible_get_relation_set(m_object, &error);
    for (guint i = 0; relations && i < relations->len; ++i) {
        AtspiRelation* relation = g_array_index(relations, AtspiRelation*, i);
        if (atspi_relation_get_relation_type(relation) == ATSPI_RELATION_LABELLED_BY) {
            // Wrapping each target in a temporary Accessible releases its reference as soon as the
            // name is read.
            for (gint t = 0; t < atspi_relation_get_n_targets(relation); ++t)
                names.push_back(Accessible(atspi_relation_get_target(relation, t)).Name());
        }
        g_object_unref(relation);
    }
    if (relations)
        g_array_free(relations, TRUE);
    return names;
}

std::vector<Accessible> Accessible::Children() const
{
    std::vector<Accessible> children;
    if (!m_object)
        return children;
    Error error;
    // On failure the count isn't positive and the loop is skipped, which gives an empty list.
    const gint count = atspi_accessible_get_child_count(m_object, &error);
    for (gint i = 0; i < count; ++i) {
        Error childError;
        // A child that went away after the count was read comes back null and is left out, so a
        // position in the result may be lower than the child's index on the bus.
        if (AtspiAccessible* child = atspi_accessible_get_child_at_index(m_object, i, &childError))
            children.emplace_back(child);
    }
    return children;
}

// A parent comes before its children: a window holding A and B, with a1 inside A, gives window, A,
// a1, B. Every level is read over the bus, so a large tree takes many calls.
std::vector<Accessible> Accessible::Tree() const
{
    std::vector<Accessible> all;
    if (!m_object)
        return all;
    all.push_back(*this);
    for (const Accessible& child : Children()) {
        std::vector<Accessible> below = child.Tree();
        all.insert(all.end(), below.begin(), below.end());
    }
    return all;
}

// Walks in the same order as Tree() but reads children only as needed and stops at the first
// match. The predicate isn't called with an empty object.
Accessible Accessible::Find(const std::function<bool(const Accessible&)>& match) const
{
    if (!m_object)
        return {};
    if (match(*this))
        return *this;
    for (const Accessible& child : Children()) {
        Accessible found = child.Find(match);
        if (found)
            return found;
    }
    return {};
}

// Both strings must be equal in full, and the name is read only once the role fits.
Accessible Accessible::Find(const std::string& role, const std::string& name) const
{
    return Find([&](const Accessible& object) {
        return object.Role() == role && object.Name() == name;
    });
}

void EditorOnBus::SetEditorPath(const std::string& path)
{
    editorPath = path;
}

// The listener is registered before the editor starts, so events from its start-up can be heard.
// An early return leaves the remaining members at their defaults, which the destructor checks one
// by one.
EditorOnBus::EditorOnBus(const std::vector<std::string>& arguments)
{
    // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to a
    // literal.
    char pattern[] = "/tmp/tavlin-accessibility-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        ADD_FAILURE() << "mkdtemp: " << std::strerror(errno);
        return;
    }
    m_home = pattern;
    std::filesystem::create_directories(m_home + "/config");
    std::filesystem::create_directories(m_home + "/data");

    m_listener = atspi_event_listener_new(&EditorOnBus::OnEvent, this, nullptr);
    for (const char* type : kHeardEvents) {
        Error error;
        EXPECT_TRUE(atspi_event_listener_register(m_listener, type, &error)) << type;
    }

    // The path doubles as argv[0]: with the argument "notes.txt" the list is the path, then
    // "notes.txt".
    std::vector<std::string> command = {editorPath};
    command.insert(command.end(), arguments.begin(), arguments.end());
    m_pid = fork();
    if (m_pid == 0) {
        // The editor keeps its settings and recent files in this test's
        // folder, never in the home folder.
        setenv("XDG_CONFIG_HOME", (m_home + "/config").c_str(), 1);
        // These changes happen after the fork, so the test process keeps its own environment.
        setenv("XDG_DATA_HOME", (m_home + "/data").c_str(), 1);
        setenv("XDG_STATE_HOME", (m_home + "/state").c_str(), 1);
        setenv("GSETTINGS_BACKEND", "memory", 1);
        // Set, this variable would keep the toolkit's accessibility bridge off.
        unsetenv("NO_AT_BRIDGE");
        std::vector<char*> argv;
        for (std::string& word : command)
            argv.push_back(word.data());
        // execv finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv failed. _exit skips the exit handlers and buffered output copied
        // from the test process. The parent then notices only through the timeout below.
        _exit(127);
    }
    if (m_pid < 0) {
        ADD_FAILURE() << "fork: " << std::strerror(errno);
        return;
    }

    // The editor is on the bus once its application object shows its
    // main window.
    const bool appeared = WaitUntil(
        [this] {
            Error error;
            Accessible desktop(atspi_get_desktop(0));
            for (const Accessible& application : desktop.Children()) {
                Error pidError;
                if (atspi_accessible_get_process_id(application.get(), &pidError) !=
                    static_cast<guint>(m_pid))
                    continue;
                for (const Accessible& window : application.Children()) {
                    if (window.Role() == "frame" && window.Has("showing")) {
                        m_application = application;
                        return true;
                    }
                }
            }
            return false;
        },
        std::chrono::seconds(20));
    EXPECT_TRUE(appeared) << "the editor (" << editorPath << ") never showed its window on the "
                          << "accessibility bus";
}

// The listener goes first, since its callback holds a pointer to this object. The folder goes
// last, once waitpid has seen the editor end, so that the editor can't write into it during
// removal.
EditorOnBus::~EditorOnBus()
{
    if (m_listener) {
        for (const char* type : kHeardEvents) {
            Error error;
            atspi_event_listener_deregister(m_listener, type, &error);
        }
        g_object_unref(m_listener);
    }
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
    }
    if (!m_home.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_home, ignored);
    }
}

void EditorOnBus::ClearEvents()
{
    std::vector<BusEvent> heard;
    // The old events are released with the local list. Events that arrive meanwhile go into
    // m_events, which is already empty and not being destroyed.
    heard.swap(m_events);
}

// waitpid gives 0 while the child still runs. The first call after its exit reaps it, and later
// calls fail, which also reads as not running.
bool EditorOnBus::Running() const
{
    int status = 0;
    return m_pid > 0 && waitpid(m_pid, &status, WNOHANG) == 0;
}

void EditorOnBus::OnEvent(AtspiEvent* event, void* self)
{
    // Called while the bus library dispatches a message: a call on the bus
    // from here would wait for itself, so the source is only kept.
    auto* editor = static_cast<EditorOnBus*>(self);
    BusEvent heard;
    heard.type = event->type ? event->type : "";
    heard.detail1 = event->detail1;
    // Freeing the event below drops its own reference to the source, so the kept copy needs
    // another.
    if (event->source)
        heard.source = Accessible(static_cast<AtspiAccessible*>(g_object_ref(event->source)));
    // The payload's type depends on the event. Where it isn't a string, the text stays empty.
    if (G_VALUE_HOLDS_STRING(&event->any_data) && g_value_get_string(&event->any_data))
        heard.text = g_value_get_string(&event->any_data);
    editor->m_events.push_back(heard);
    g_boxed_free(ATSPI_TYPE_EVENT, event);
}

void EditorOnBus::Pump()
{
    // Dispatches without blocking until nothing is ready. OnEvent runs from here, among other
    // places.
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    // What is read next is read afresh from the editor. (Reading without a
    // cache at all makes the bus library call the editor while it handles
    // an event, which waits for itself.)
    if (m_application)
        atspi_accessible_clear_cache(m_application.get());
}

// The condition is tried at least once, even with a zero timeout, and once more after the last
// sleep. With the default five seconds and 20 ms pauses that is about 250 tries at most. A false
// result records no failure by itself.
bool EditorOnBus::WaitUntil(const std::function<bool()>& condition,
                            std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        Pump();
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

Accessible EditorOnBus::Window(const std::string& title, std::chrono::milliseconds timeout)
{
    // As a user meets it: shown, and given the focus by the window manager,
    // which comes a moment later.
    Accessible found;
    const bool shown = WaitUntil(
        [&] {
            // Forgets the window of the previous try, so the message below speaks of the last look
            // only.
            found = Accessible();
            for (const Accessible& window : m_application.Children()) {
                if (window.Name() == title && window.Has("showing")) {
                    found = window;
                    return window.Has("active");
                }
            }
            return false;
        },
        timeout);
    EXPECT_TRUE(shown) << "no active window \"" << title << "\" on the bus"
                       << (found ? " (one is shown, not active)" : "");
    return shown ? found : Accessible();
}

// A hidden window counts as gone, and so does one that was never opened, so a test should first
// have seen it with Window().
bool EditorOnBus::WindowGone(const std::string& title, std::chrono::milliseconds timeout)
{
    return WaitUntil(
        [&] {
            for (const Accessible& window : m_application.Children()) {
                if (window.Name() == title && window.Has("showing"))
                    return false;
            }
            return true;
        },
        timeout);
}

// Looks only inside active windows. It doesn't pump first, so called on its own it may read cached
// states; WaitForFocus gets a Pump before each look.
Accessible EditorOnBus::Focused() const
{
    for (const Accessible& window : m_application.Children()) {
        if (!window.Has("active"))
            continue;
        Accessible focused =
            window.Find([](const Accessible& object) { return object.Has("focused"); });
        if (focused)
            return focused;
    }
    return {};
}

bool EditorOnBus::WaitForFocus(const std::function<bool(const Accessible&)>& match,
                               std::chrono::milliseconds timeout)
{
    return WaitUntil(
        [&] {
            Accessible focused = Focused();
            return focused && match(focused);
        },
        timeout);
}

// Splits at each '+', so the plus key itself has to be written as "plus". All names are resolved
// before the first key goes down, so an unknown one leaves no modifier held.
void EditorOnBus::Press(const std::string& keys)
{
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    std::vector<KeySym> chord;
    std::stringstream parts(keys);
    std::string part;
    while (std::getline(parts, part, '+')) {
        const KeySym symbol = SymbolOf(part);
        ASSERT_NE(symbol, static_cast<KeySym>(NoSymbol)) << "no key named " << part;
        chord.push_back(symbol);
    }
    for (KeySym symbol : chord)
        SendKey(display, symbol, true);
    // Released in reverse: "ctrl+shift+t" presses Control, Shift, t and lets go of t, Shift,
    // Control.
    for (auto symbol = chord.rbegin(); symbol != chord.rend(); ++symbol)
        SendKey(display, *symbol, false);
    // Waits until the server has processed the key events before the connection closes.
    XSync(display, False);
    XCloseDisplay(display);
    // The editor handles the key before the next is typed, as a user waits
    // for the screen to follow.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Pump();
}

// Characters whose key has another name are translated: "a:b." becomes "a", "shift+colon", "b",
// "period". Each goes through Press with its 100 ms pause, so ten characters take at least a
// second.
void EditorOnBus::Type(const std::string& text)
{
    for (char c : text) {
        std::string key(1, c);
        if (c == ' ')
            key = "space";
        else if (c == ':')
            key = "shift+colon";
        else if (c == '.')
            key = "period";
        Press(key);
    }
}
