// What a screen reader hears of the editor, read through the accessibility
// bus from the running program and driven by keys alone: roles, names,
// states and values of the controls of the main window, the Insert dialog
// and the Screen Programmer, and the announcements of a transmission.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>

#include <gtest/gtest.h>

#include "file/program_file_writer.h"
#include "tests/accessibility/editor_on_bus.h"
#include "tests/programmer/light_sensor.h"

namespace {

using std::chrono::seconds;

const char kMainTitle[] = "Tavlin - Programmer Timer v2";
constexpr uint32_t kHour = 3'600'000;
constexpr uint32_t kMinute = 60'000;

// A program file of this test's own, removed afterwards.
class ProgramFile {
public:
    explicit ProgramFile(const Program& program)
    {
        char pattern[] = "/tmp/tavlin-accessibility-program-XXXXXX.tvl";
        const int fd = mkstemps(pattern, 4);
        EXPECT_GE(fd, 0);
        if (fd >= 0)
            close(fd);
        m_path = pattern;
        std::ofstream(m_path, std::ios::binary) << FormatProgramFile(program);
    }
    ~ProgramFile() { std::remove(m_path.c_str()); }
    ProgramFile(const ProgramFile&) = delete;
    ProgramFile& operator=(const ProgramFile&) = delete;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// One row of what a screen reader is told of a control: its role and name
// find it; the states it must have and must not have, its value text, its
// text and its description, where given, are what it must say.
struct Row {
    std::string role;
    std::string name;
    std::set<std::string> states = {};
    std::set<std::string> notStates = {};
    std::optional<std::string> value = {};
    std::optional<std::string> text = {};
    std::optional<std::string> description = {};
};

std::string Join(const std::set<std::string>& words)
{
    std::string joined;
    for (const std::string& word : words)
        joined += (joined.empty() ? "" : ",") + word;
    return joined;
}

// What the rows below `window` say other than they must, a line each.
std::vector<std::string> RowProblems(const Accessible& window, const std::vector<Row>& rows)
{
    std::vector<std::string> problems;
    for (const Row& row : rows) {
        const std::string where = row.role + " '" + row.name + "': ";
        const Accessible control = window.Find(row.role, row.name);
        if (!control) {
            std::string seen;
            for (const Accessible& object : window.Tree()) {
                if (object.Role() == row.role)
                    seen += "\n  '" + object.Name() + "'";
            }
            problems.push_back(where + "not found; the " + row.role + "s there:" + seen);
            continue;
        }
        const std::set<std::string> states = control.States();
        for (const std::string& state : row.states) {
            if (!states.count(state))
                problems.push_back(where + "not " + state + ": " + Join(states));
        }
        for (const std::string& state : row.notStates) {
            if (states.count(state))
                problems.push_back(where + state + ": " + Join(states));
        }
        const auto compare = [&](const char* what, const std::optional<std::string>& expected,
                                 const std::string& actual) {
            if (expected && actual != *expected)
                problems.push_back(where + what + " '" + actual + "', not '" + *expected + "'");
        };
        compare("value", row.value, row.value ? control.ValueText() : "");
        compare("text", row.text, row.text ? control.Text() : "");
        compare("description", row.description, row.description ? control.Description() : "");
    }
    return problems;
}

// Every row is found below `window` and says what it must, once the editor
// has shown what it was doing (a program opened just after its window
// appeared, say): the rows are read until they all do, for 5 s at most.
void ExpectRows(EditorOnBus& editor, const Accessible& window, const std::vector<Row>& rows)
{
    std::vector<std::string> problems;
    editor.WaitUntil([&] {
        problems = RowProblems(window, rows);
        return problems.empty();
    });
    for (const std::string& problem : problems)
        ADD_FAILURE() << problem;
}

// No control is named by a label that says nothing, nor by a title that
// belongs to a group.
void ExpectNoEmptyLabels(const Accessible& window)
{
    for (const Accessible& object : window.Tree()) {
        for (const std::string& label : object.LabelledBy())
            ADD_FAILURE() << object.Role() << " '" << object.Name() << "' is labelled by '"
                          << label << "'";
    }
}

// Tabs on until the control with this name has the focus, as a user would.
testing::AssertionResult TabTo(EditorOnBus& editor, const std::string& name, int most = 40)
{
    std::string path;
    std::string focused = editor.Focused().Name();
    for (int i = 0; i < most; ++i) {
        if (focused == name)
            return testing::AssertionSuccess();
        path += " > '" + focused + "'";
        editor.Press("Tab");
        // Each Tab moves the focus somewhere else.
        const std::string before = focused;
        editor.WaitUntil([&] {
            focused = editor.Focused().Name();
            return focused != before;
        });
    }
    return testing::AssertionFailure() << "Tab never reached '" << name << "':" << path;
}

// Opens the one item of a menu by keys, as a user would: F10, Left round
// that many menus from the first, Down to the item, Return; gives the
// window it opened.
Accessible OpenFromMenuBar(EditorOnBus& editor, int lefts, const std::string& title)
{
    editor.Press("F10");
    for (int i = 0; i < lefts; ++i)
        editor.Press("Left");
    editor.Press("Down");
    editor.Press("Return");
    return editor.Window(title);
}

std::vector<std::string> Announcements(const EditorOnBus& editor)
{
    std::vector<std::string> texts;
    for (const BusEvent& event : editor.Events()) {
        if (event.type == "object:announcement")
            texts.push_back(event.text);
    }
    return texts;
}

// The new descriptions of the focused push button, which is what Orca 43
// speaks of a status while the focus stays on Start/Stop.
std::vector<std::string> FocusedButtonDescriptions(const EditorOnBus& editor)
{
    std::vector<std::string> texts;
    for (const BusEvent& event : editor.Events()) {
        if (event.type == "object:property-change:accessible-description" &&
            event.source.Role() == "push button" && event.source.Has("focused"))
            texts.push_back(event.text);
    }
    return texts;
}

const Program kTwoTriggers = {
    {6 * kHour + 30 * kMinute, kEveryDay, {{true, 90'000}, {false, 10 * kHour}}},
    {9 * kHour + 15 * kMinute, 0x3E, {}},
};

}  // namespace

// The main window with two triggers, as it opens with a file.
TEST(AccessibilityBus, MainWindowTellsWhereEachControlIsAndWhatItHolds)
{
    ProgramFile file(kTwoTriggers);
    EditorOnBus editor({file.Path()});
    const Accessible window = editor.Window(kMainTitle);
    ASSERT_TRUE(window);
    const std::string first = "Trigger 1, 06:30:00";
    const std::string second = "Trigger 2, 09:15:00";
    const std::string interval1 = "Interval 1 of trigger 1, 06:30:00";
    const std::string interval2 = "Interval 2 of trigger 1, 06:30:00";
    ExpectRows(editor, window, {
        {"frame", kMainTitle, {"active"}},
        {"grouping", first, {"showing"}},
        {"push button", first + ": delete", {"focusable"}},
        {"check box", first + ": Sunday", {"checked"}},
        {"check box", first + ": Saturday", {"checked"}},
        {"text", first + ": start time", {"editable"}, {"invalid-entry"}, {}, "06:30:00",
         "Start time, e.g. 07:30:00 or 7:30:00 pm"},
        {"push button", first + ": add an interval", {"focusable"}, {"invalid-entry"}},
        {"grouping", interval1},
        {"toggle button", interval1 + ": ON", {"pressed", "checked", "checkable", "focusable"}},
        {"text", interval1 + ": length", {}, {"invalid-entry"}, {}, "00:01:30"},
        {"push button", interval1 + ": delete"},
        {"toggle button", interval2 + ": OFF", {"checkable"}, {"pressed", "checked"}},
        {"text", interval2 + ": length", {"invalid-entry"}, {}, {}, "10:00:00",
         "Every interval must be shorter than 09:06:08. Unable to program."},
        {"grouping", second},
        {"check box", second + ": Thursday", {"checked"}},
        {"check box", second + ": Friday", {}, {"checked"}},
        {"push button", second + ": add an interval", {"focusable", "invalid-entry"}, {}, {}, {},
         "Every trigger must have at least 1 interval."},
        {"progress bar", "Memory usage", {}, {}, "19 of 127 bytes"},
        {"label", "19 of 127 bytes", {"showing"}},
        {"push button", "Program", {"focusable"}},
        {"push button", "Exit", {"focusable"}},
    });
    ExpectNoEmptyLabels(window);
}

// ON and OFF are heard: Space on a toggle changes its pressed state and its
// name, and the bus says so.
TEST(AccessibilityBus, AToggleSaysItsStateWhenSwitched)
{
    ProgramFile file(kTwoTriggers);
    EditorOnBus editor({file.Path()});
    ASSERT_TRUE(editor.Window(kMainTitle));
    const std::string toggle = "Interval 1 of trigger 1, 06:30:00: ";
    ASSERT_TRUE(TabTo(editor, toggle + "ON"));
    editor.ClearEvents();
    editor.Press("space");
    ASSERT_TRUE(editor.WaitForFocus([&](const Accessible& focused) {
        return focused.Name() == toggle + "OFF" && !focused.Has("pressed");
    })) << "focused: '" << editor.Focused().Name() << "' " << Join(editor.Focused().States());
    EXPECT_TRUE(editor.WaitUntil([&] {
        for (const BusEvent& event : editor.Events()) {
            if (event.type == "object:state-changed:pressed" && event.detail1 == 0 &&
                event.source.Role() == "toggle button")
                return true;
        }
        return false;
    })) << "no state change heard";
    // The title now says the program was changed.
    const Accessible gauge =
        editor.Window(std::string("*") + kMainTitle).Find("progress bar", "Memory usage");
    EXPECT_EQ(gauge.ValueText(), "19 of 127 bytes");
}

// A value the timer cannot take, typed and left with Tab: the mark is an
// invalid entry, and its sentence is announced, as the focus has moved on.
TEST(AccessibilityBus, AMarkThatAppearsIsAnnounced)
{
    ProgramFile file(kTwoTriggers);
    EditorOnBus editor({file.Path()});
    ASSERT_TRUE(editor.Window(kMainTitle));
    const std::string length = "Interval 1 of trigger 1, 06:30:00: length";
    ASSERT_TRUE(TabTo(editor, length));
    // Tab into a text selects it: typing replaces it.
    editor.Type("10 h");
    editor.ClearEvents();
    editor.Press("Tab");
    const std::string sentence = "Every interval must be shorter than 09:06:08. Unable to program.";
    EXPECT_TRUE(editor.WaitUntil([&] {
        const std::vector<std::string> heard = Announcements(editor);
        return std::find(heard.begin(), heard.end(), sentence) != heard.end();
    })) << "the mark's sentence was not announced";
    const Accessible text = editor.Window(std::string("*") + kMainTitle).Find("text", length);
    EXPECT_EQ(text.Text(), "10:00:00");
    EXPECT_TRUE(text.Has("invalid-entry"));
    EXPECT_EQ(text.Description(), sentence);
}

// Ctrl+T: the Insert dialog is a dialog, its trigger a group named as new,
// and OK the default button.
TEST(AccessibilityBus, InsertDialogIsADialogWithItsControlsNamed)
{
    EditorOnBus editor;
    ASSERT_TRUE(editor.Window(kMainTitle));
    editor.Press("ctrl+t");
    const Accessible dialog = editor.Window("Tavlin - Insert Trigger");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog.Role(), "dialog");
    ExpectRows(editor, dialog, {
        {"grouping", "New trigger"},
        {"check box", "New trigger: Sunday", {"checked", "focusable"}},
        {"check box", "New trigger: Saturday", {"checked", "focusable"}},
        {"text", "New trigger: start time", {"editable"}, {"invalid-entry"}, {}, "00:00:00"},
        {"push button", "OK", {"is-default"}},
        {"push button", "Cancel", {}, {"is-default"}},
    });
    ExpectNoEmptyLabels(dialog);
    editor.Press("Escape");
    EXPECT_TRUE(editor.WindowGone("Tavlin - Insert Trigger"));
}

// Program from the keyboard opens the Screen Programmer on Start; Enter
// starts a run whose every status is announced and becomes Start/Stop's
// description, Escape stops one, and a second Escape closes the dialog.
TEST(AccessibilityBus, ScreenProgrammerAnnouncesEachStatusOfARun)
{
    ProgramFile file({{6 * kHour + 30 * kMinute, kEveryDay, {{true, 90'000}}}});
    EditorOnBus editor({file.Path()});
    ASSERT_TRUE(editor.Window(kMainTitle));
    ASSERT_TRUE(TabTo(editor, "Program"));
    editor.Press("space");
    const Accessible dialog = editor.Window("Tavlin - Screen Programmer");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog.Role(), "dialog");
    ExpectRows(editor, dialog, {
        {"label", "Ready to program", {"showing"}},
        {"progress bar", "Programming progress", {"showing"}},
        {"panel", "Flash panel", {"showing"}},
        {"push button", "Start", {"focused", "is-default"}, {}, {}, {}, "Ready to program"},
        {"push button", "Exit", {"focusable"}},
    });
    ExpectNoEmptyLabels(dialog);
    // What to do is read as a text of its own, wrapped to the dialog's
    // width, and names nothing: Start stays "Start".
    const std::string howTo = "Hold the timer's light sensor flat against the panel and press "
                              "Start. Turn the screen brightness up.";
    const Accessible howToLabel = dialog.Find([&](const Accessible& object) {
        std::string name = object.Name();
        std::replace(name.begin(), name.end(), '\n', ' ');
        return object.Role() == "label" && name == howTo;
    });
    EXPECT_TRUE(howToLabel) << "no label reads what to do";
    const Accessible start = dialog.Find("push button", "Start");
    ASSERT_TRUE(start);
    EXPECT_EQ(start.LabelledBy(), std::vector<std::string>{});

    // 13 bytes: three seconds of countdown and about nine of cells, read
    // off the screen as the timer would: on a machine too busy to keep the
    // cells' times the run is right to end "Failed", and only where a swap
    // was seen late.
    const Accessible::ScreenRect panel = dialog.Find("panel", "Flash panel").Extents();
    ASSERT_GT(panel.width, 8);
    const int row = panel.y + panel.height / 2;
    LightSensor sensor(wxPoint(panel.x + panel.width / 4, row),
                       wxPoint(panel.x + panel.width * 3 / 4, row));
    ASSERT_TRUE(sensor.Watching());
    editor.ClearEvents();
    editor.Press("Return");
    const auto ended = [&] {
        const std::vector<std::string> heard = Announcements(editor);
        return !heard.empty() &&
               (heard.back() == "Programming...Done" || heard.back() == "Programming...Failed");
    };
    ASSERT_TRUE(editor.WaitUntil(ended, seconds(60))) << "the run's end was never announced";
    const std::string end = Announcements(editor).back();
    if (end == "Programming...Failed") {
        // The panel is back to idle before the end is told; the sensor,
        // sampling every quarter millisecond, needs a moment more.
        editor.WaitUntil([] { return false; }, std::chrono::milliseconds(20));
        const std::string late = WitnessedLateness(sensor.Swaps(), sensor.Stalls());
        EXPECT_FALSE(late.empty()) << "the run ended Failed, but nothing was seen late";
        std::printf("the run ended Failed, as it had to:%s\n", late.c_str());
    }
    const std::vector<std::string> expected = {"Starting in...3", "Starting in...2",
                                               "Starting in...1", "Programming...", end};
    EXPECT_EQ(Announcements(editor), expected);
    EXPECT_EQ(FocusedButtonDescriptions(editor), expected);
    EXPECT_TRUE(dialog.Find("push button", "Start").Has("focused"));

    // Escape during a run stops it, as Stop does, and says so.
    editor.ClearEvents();
    editor.Press("Return");
    ASSERT_TRUE(editor.WaitUntil([&] {
        const std::vector<std::string> heard = Announcements(editor);
        return !heard.empty() && heard.back() == "Starting in...2";
    })) << "the second run never began";
    editor.Press("Escape");
    EXPECT_TRUE(editor.WaitUntil([&] {
        const std::vector<std::string> heard = Announcements(editor);
        return !heard.empty() && heard.back() == "Programming...Stopped";
    })) << "no Stopped heard";
    const std::vector<std::string> described = FocusedButtonDescriptions(editor);
    EXPECT_TRUE(!described.empty() && described.back() == "Programming...Stopped")
        << "Start/Stop's description: " << (described.empty() ? "none" : described.back());
    EXPECT_FALSE(editor.WindowGone("Tavlin - Screen Programmer", seconds(1)))
        << "Escape closed the dialog during the run";
    editor.Press("Escape");
    EXPECT_TRUE(editor.WindowGone("Tavlin - Screen Programmer"));
    EXPECT_TRUE(editor.Running());
}

// About and the Week Overview, opened from the menu bar by keys (F10, then
// Left round to the last menus, Down to their one item): dialogs whose text
// is read.
TEST(AccessibilityBus, AboutAndWeekOverviewAreDialogsWithTheirTextRead)
{
    ProgramFile file({{6 * kHour + 30 * kMinute, kEveryDay, {{true, 90 * kMinute}}}});
    EditorOnBus editor({file.Path()});
    ASSERT_TRUE(editor.Window(kMainTitle));

    Accessible about = OpenFromMenuBar(editor, 1, "Tavlin - About");
    ASSERT_TRUE(about);
    EXPECT_EQ(about.Role(), "dialog");
    EXPECT_NE(about.Description().find("Tavlin Programmable Timer\nVersion 2.02"), std::string::npos)
        << about.Description();
    editor.Press("Return");
    ASSERT_TRUE(editor.WindowGone("Tavlin - About"));

    Accessible week = OpenFromMenuBar(editor, 2, "Tavlin - Week Overview");
    ASSERT_TRUE(week);
    EXPECT_EQ(week.Role(), "dialog");
    const Accessible chart =
        week.Find([](const Accessible& object) { return object.Name() == "Week chart"; });
    ASSERT_TRUE(chart) << "no week chart on the bus";
    EXPECT_EQ(chart.Description(),
              "Sunday: ON 06:30 to 08:00. Monday: ON 06:30 to 08:00. Tuesday: ON 06:30 to 08:00. "
              "Wednesday: ON 06:30 to 08:00. Thursday: ON 06:30 to 08:00. "
              "Friday: ON 06:30 to 08:00. Saturday: ON 06:30 to 08:00. No overlaps.");
    EXPECT_TRUE(week.Find("label", "No overlaps."));
    editor.Press("Escape");
    EXPECT_TRUE(editor.WindowGone("Tavlin - Week Overview"));
}

namespace {

// Every state of every object of the editor's windows, read as a screen
// reader reads them when it first meets a window.
void ReadWholeTree(const EditorOnBus& editor)
{
    for (const Accessible& object : editor.Application().Tree())
        (void)object.States();
}

}  // namespace

// A trigger with no day ticked is marked: the marked check boxes are read,
// whole, through the bus, however they came to have no day: unticked one by
// one by keys, opened so from a file, or unticked in the Insert dialog.
TEST(AccessibilityBus, ATriggerWithNoDayIsReadWhole)
{
    {
        ProgramFile file({{6 * kHour + 30 * kMinute, kEveryDay, {{true, 90'000}}}});
        EditorOnBus editor({file.Path()});
        ASSERT_TRUE(editor.Window(kMainTitle));
        const std::string trigger = "Trigger 1, 06:30:00: ";
        ASSERT_TRUE(TabTo(editor, trigger + "Sunday"));
        for (const char* day : {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday",
                                "Saturday"}) {
            ASSERT_EQ(editor.Focused().Name(), trigger + day);
            editor.Press("space");
            ASSERT_TRUE(editor.WaitForFocus(
                [](const Accessible& focused) { return !focused.Has("checked"); }))
                << day << (editor.Running() ? " still ticked" : ": the editor ended");
            ReadWholeTree(editor);
            ASSERT_TRUE(editor.Running()) << "the editor ended on unticking " << day;
            editor.Press("Tab");
        }
        const Accessible window = editor.Window(std::string("*") + kMainTitle);
        ASSERT_TRUE(window);
        ExpectRows(editor, window, {
            {"check box", trigger + "Sunday", {"invalid-entry"}, {"checked"}},
            {"check box", trigger + "Saturday", {"invalid-entry"}, {"checked"}},
        });
        EXPECT_TRUE(editor.Running());
    }
    {
        ProgramFile file({{6 * kHour + 30 * kMinute, 0, {{true, 90'000}}}});
        EditorOnBus editor({file.Path()});
        const Accessible window = editor.Window(kMainTitle);
        ASSERT_TRUE(window);
        ExpectRows(editor, window, {
            {"check box", "Trigger 1, 06:30:00: Monday", {"invalid-entry"}, {"checked"}},
            {"toggle button", "Interval 1 of trigger 1, 06:30:00: ON", {"pressed", "checkable"}},
        });
        ReadWholeTree(editor);
        EXPECT_TRUE(editor.Running()) << "the editor ended when its tree was read";
    }
    {
        EditorOnBus editor;
        ASSERT_TRUE(editor.Window(kMainTitle));
        editor.Press("ctrl+t");
        const Accessible dialog = editor.Window("Tavlin - Insert Trigger");
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(TabTo(editor, "New trigger: Sunday"));
        for (int day = 0; day < 7; ++day) {
            editor.Press("space");
            editor.Press("Tab");
        }
        ASSERT_TRUE(TabTo(editor, "OK"));
        ReadWholeTree(editor);
        ASSERT_TRUE(editor.Running()) << "the editor ended with no day ticked in the dialog";
        editor.Press("space");
        ASSERT_TRUE(editor.WindowGone("Tavlin - Insert Trigger"));
        const Accessible window = editor.Window(std::string("*") + kMainTitle);
        ASSERT_TRUE(window);
        ExpectRows(editor, window, {
            {"check box", "Trigger 1, 00:00:00: Wednesday", {"invalid-entry"}, {"checked"}},
        });
        ReadWholeTree(editor);
        EXPECT_TRUE(editor.Running()) << "the editor ended when its tree was read";
    }
}

// The empty window and the window whose last trigger was deleted put the
// focus on the button that inserts the first trigger, which says how.
TEST(AccessibilityBus, AnEmptyWindowFocusesWhatInsertsTheFirstTrigger)
{
    const std::string hint = "Insert > Clock Trigger (Ctrl+T) adds the first trigger.";
    const auto onInsert = [&](const Accessible& focused) {
        return focused.Role() == "push button" && focused.Name() == "Insert Clock Trigger" &&
               focused.Description() == hint;
    };
    const auto describe = [](const Accessible& focused) {
        return focused.Role() + " '" + focused.Name() + "' '" + focused.Description() + "'";
    };
    {
        EditorOnBus editor;
        ASSERT_TRUE(editor.Window(kMainTitle));
        EXPECT_TRUE(editor.WaitForFocus(onInsert)) << describe(editor.Focused());
        // Shown as a label too, its lines wrapped to the window.
        EXPECT_TRUE(editor.Window(kMainTitle).Find([&](const Accessible& object) {
            std::string name = object.Name();
            std::replace(name.begin(), name.end(), '\n', ' ');
            return object.Role() == "label" && name == hint;
        }));
    }
    ProgramFile file({{6 * kHour + 30 * kMinute, kEveryDay, {{true, 90'000}}}});
    EditorOnBus editor({file.Path()});
    ASSERT_TRUE(editor.Window(kMainTitle));
    ASSERT_TRUE(TabTo(editor, "Trigger 1, 06:30:00: delete"));
    editor.Press("space");
    EXPECT_TRUE(editor.WaitForFocus(onInsert)) << describe(editor.Focused());
}

// A reader that listens for announcements (as this test does) hears a
// change once, as an announcement, and no new description of the focused
// control besides: + pressed tells the new interval and the new bytes.
TEST(AccessibilityBus, AChangeIsToldOnceToAReaderThatHearsAnnouncements)
{
    ProgramFile file(kTwoTriggers);
    EditorOnBus editor({file.Path()});
    ASSERT_TRUE(editor.Window(kMainTitle));
    ASSERT_TRUE(TabTo(editor, "Trigger 1, 06:30:00: add an interval"));
    editor.ClearEvents();
    editor.Press("space");
    const std::string told = "Interval 3 added, OFF, 00:00:00. 21 of 127 bytes.";
    EXPECT_TRUE(editor.WaitUntil([&] {
        const std::vector<std::string> heard = Announcements(editor);
        return std::find(heard.begin(), heard.end(), told) != heard.end();
    })) << "not announced: " << told;
    // What came until the announcement is all: none of it twice.
    for (const BusEvent& event : editor.Events()) {
        if (event.type == "object:property-change:accessible-description")
            EXPECT_NE(event.text, told) << "also told as a description";
    }
    const std::vector<std::string> heard = Announcements(editor);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), told), 1);
}
