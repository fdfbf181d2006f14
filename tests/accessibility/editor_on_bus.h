// The editor as a screen reader meets it: started as a program of its own
// with the toolkit's accessibility bridge on, its windows read through the
// accessibility bus (AT-SPI) and driven by keys typed on the X server.
// Run the tests inside tests/support/on_accessibility_bus.sh on a display
// of their own.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <atspi/atspi.h>

// One accessible object, held for as long as this lives.
class Accessible {
public:
    Accessible() = default;
    // Takes over the reference the bus library handed out.
    explicit Accessible(AtspiAccessible* object) : m_object(object) {}
    Accessible(const Accessible& other);
    Accessible& operator=(const Accessible& other);
    ~Accessible();

    explicit operator bool() const { return m_object != nullptr; }
    AtspiAccessible* get() const { return m_object; }

    std::string Role() const;
    std::string Name() const;
    std::string Description() const;
    // The nicks of its states ("focused", "pressed", "invalid-entry").
    std::set<std::string> States() const;
    bool Has(const std::string& state) const { return States().count(state) > 0; }
    // The value's text where it has a value, else "".
    std::string ValueText() const;
    // Where it lies on the screen, in the screen's pixels; all 0 where it
    // has no place.
    struct ScreenRect {
        int x = 0, y = 0, width = 0, height = 0;
    };
    ScreenRect Extents() const;
    // The text it holds where it holds text (a label's, an entry's), else "".
    std::string Text() const;
    // The text an entry has selected, or "".
    std::string SelectedText() const;
    // The names of the objects it is labelled by.
    std::vector<std::string> LabelledBy() const;
    std::vector<Accessible> Children() const;
    // Itself and everything below it, depth first.
    std::vector<Accessible> Tree() const;
    // The first object of Tree() that matches, or an empty one.
    Accessible Find(const std::function<bool(const Accessible&)>& match) const;
    Accessible Find(const std::string& role, const std::string& name) const;

private:
    AtspiAccessible* m_object = nullptr;
};

// An event of the bus, as a screen reader hears it.
struct BusEvent {
    std::string type;    // "object:announcement"
    Accessible source;   // the object that sent it
    std::string text;    // the announcement's text, the new description
    int detail1 = 0;
};

// The editor, started with the given arguments, on the bus; ended when this
// goes. Every wait fails the test when what it waits for never comes.
class EditorOnBus {
public:
    static void SetEditorPath(const std::string& path);

    explicit EditorOnBus(const std::vector<std::string>& arguments = {});
    ~EditorOnBus();
    EditorOnBus(const EditorOnBus&) = delete;
    EditorOnBus& operator=(const EditorOnBus&) = delete;

    // The editor's application object, once it shows its main window.
    const Accessible& Application() const { return m_application; }
    // A window of the editor by its title (frame or dialog), waited for
    // until it is shown and active.
    Accessible Window(const std::string& title,
                      std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Whether a window with this title is gone within the time.
    bool WindowGone(const std::string& title,
                    std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // The object that has the keyboard focus, or an empty one.
    Accessible Focused() const;
    // Waits until the focused object matches; false when it never does.
    bool WaitForFocus(const std::function<bool(const Accessible&)>& match,
                      std::chrono::milliseconds timeout = std::chrono::seconds(5));

    // Keys as the user types them: "Tab", "Return", "ctrl+t", "shift+Tab".
    void Press(const std::string& keys);
    // Each character typed as its key.
    void Type(const std::string& text);

    // The events heard since the start (or the last ClearEvents). A copy:
    // any call on the bus, even letting go of an object, may bring more
    // events, which must not land in a list being read or cleared.
    std::vector<BusEvent> Events() const { return m_events; }
    void ClearEvents();
    // Lets the bus deliver what is pending.
    void Pump();
    bool WaitUntil(const std::function<bool()>& condition,
                   std::chrono::milliseconds timeout = std::chrono::seconds(5));
    bool Running() const;

private:
    static void OnEvent(AtspiEvent* event, void* self);

    pid_t m_pid = -1;
    std::string m_home;
    Accessible m_application;
    std::vector<BusEvent> m_events;
    AtspiEventListener* m_listener = nullptr;
};
