// Tooltips and accessible names of the trigger panel and the interval row,
// read back from the controls and from their GTK widgets' accessible objects.
#include <functional>
#include <optional>
#include <utility>
#include <vector>
#include <ostream>
#include <string>

#include <gtk/gtk.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/gauge.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>
#include <wx/toplevel.h>

#include "editor/interval.h"
#include "editor/trigger_rtc.h"
#include "tests/support/gui_test.h"

namespace {

wxString AccessibleDescription(wxWindow* control)
{
    auto* widget = static_cast<GtkWidget*>(control->GetHandle());
    AtkObject* accessible = widget ? gtk_widget_get_accessible(widget) : nullptr;
    const char* description = accessible ? atk_object_get_description(accessible) : nullptr;
    return description ? wxString::FromUTF8(description) : wxString();
}

// Compares two readings of each listed control with one expected text: the tooltip wxWidgets
// reports, and the name on the accessible object of its GTK widget. The helper asks GTK itself, so
// a name that never reached the widget fails the test. If the widget, its accessible object or the
// name is missing, it returns an empty string and the comparison fails without a crash.
wxString AccessibleName(wxWindow* control)
{
    auto* widget = static_cast<GtkWidget*>(control->GetHandle());
    AtkObject* accessible = widget ? gtk_widget_get_accessible(widget) : nullptr;
    const char* name = accessible ? atk_object_get_name(accessible) : nullptr;
    return name ? wxString::FromUTF8(name) : wxString();
}

}  // namespace

// The tooltip tells what a control does; the accessible name where it is,
// by the trigger's place in the column and its start time, and a toggle's
// state. Two triggers, so that the place is not always the first.
TEST_F(MainFrameTest, EveryControlOfAPanelTellsWhatItIsAndWhereItIs)
{
    frame->Compose({{3'600'000, 0xFE, {{true, 60'000}}},
                    {7'200'000, 0xFE, {{false, 30'000}, {true, 90'000}}}});
    TriggerRTC* trigger = frame->m_triggers.back();
    Interval* row = trigger->m_intervals.back();

    struct Expected {
        wxWindow* control;
        const char* toolTip;
        const char* name;
    };
    const std::vector<Expected> controls = {
        {trigger->m_dayChecks[0], "Sunday", "Trigger 2, 02:00:00: Sunday"},
        {trigger->m_dayChecks[1], "Monday", "Trigger 2, 02:00:00: Monday"},
        {trigger->m_dayChecks[2], "Tuesday", "Trigger 2, 02:00:00: Tuesday"},
        {trigger->m_dayChecks[3], "Wednesday", "Trigger 2, 02:00:00: Wednesday"},
        {trigger->m_dayChecks[4], "Thursday", "Trigger 2, 02:00:00: Thursday"},
        {trigger->m_dayChecks[5], "Friday", "Trigger 2, 02:00:00: Friday"},
        {trigger->m_dayChecks[6], "Saturday", "Trigger 2, 02:00:00: Saturday"},
        {trigger->m_timeText, "Start time, e.g. 07:30:00 or 7:30:00 pm",
         "Trigger 2, 02:00:00: start time"},
        {trigger->m_addIntervalButton, "Add an interval", "Trigger 2, 02:00:00: add an interval"},
        {trigger->m_deleteButton, "Delete this trigger", "Trigger 2, 02:00:00: delete"},
        {trigger, "", "Trigger 2, 02:00:00"},
        {row, "", "Interval 2 of trigger 2, 02:00:00"},
        {row->m_stateButton, "Switches this interval between ON and OFF",
         "Interval 2 of trigger 2, 02:00:00: ON"},
        {row->m_durationText, "Length, e.g. 90 s, 1.5 min or 1:30:00",
         "Interval 2 of trigger 2, 02:00:00: length"},
        {row->m_deleteButton, "Delete this interval", "Interval 2 of trigger 2, 02:00:00: delete"},
    };
    for (const Expected& expected : controls) {
        EXPECT_EQ(expected.control->GetToolTipText(), expected.toolTip);
        EXPECT_EQ(AccessibleName(expected.control), expected.name);
    }

    // Names follow the state, the start time and the order.
    Click(row->m_stateButton);
    EXPECT_EQ(AccessibleName(row->m_stateButton), "Interval 2 of trigger 2, 02:00:00: OFF");
    MoveFocusTo(trigger->m_timeText);
    trigger->m_timeText->ChangeValue("0:30:00");
    MoveFocusTo(frame->m_programButton);
    ASSERT_EQ(frame->m_triggers.front(), trigger);
    EXPECT_EQ(AccessibleName(trigger->m_deleteButton), "Trigger 1, 00:30:00: delete");
    EXPECT_EQ(AccessibleName(row->m_durationText), "Interval 2 of trigger 1, 00:30:00: length");
    EXPECT_EQ(AccessibleName(frame->m_triggers.back()->m_deleteButton),
              "Trigger 2, 01:00:00: delete");
    Click(trigger->m_intervals.front()->m_deleteButton);
    Yield();
    EXPECT_EQ(AccessibleName(row->m_deleteButton), "Interval 1 of trigger 1, 00:30:00: delete");
}

namespace {

// The value a screen reader reads for the control: the text beside its number.
wxString AccessibleValueText(wxWindow* control)
{
    auto* widget = static_cast<GtkWidget*>(control->GetHandle());
    AtkObject* accessible = widget ? gtk_widget_get_accessible(widget) : nullptr;
    if (accessible == nullptr || !ATK_IS_VALUE(accessible))
        return wxString();
    gdouble value = 0;
    gchar* text = nullptr;
    atk_value_get_value_and_text(ATK_VALUE(accessible), &value, &text);
    const wxString result = text ? wxString::FromUTF8(text) : wxString();
    g_free(text);
    return result;
}

}  // namespace

// The memory gauge is read as its bytes, and again after each edit that
// changes how many the program takes.
TEST_F(MainFrameTest, TheMemoryGaugeReadsTheBytesAfterEveryEdit)
{
    const auto reads = [&](const char* text) {
        return WaitFor([&] { return AccessibleValueText(frame->m_memoryGauge) == text; });
    };
    frame->Compose({{3'600'000, 0xFE, {{true, 60'000}}}});
    EXPECT_TRUE(reads("13 of 127 bytes")) << AccessibleValueText(frame->m_memoryGauge);
    TriggerRTC* trigger = frame->m_triggers.front();
    Click(trigger->m_addIntervalButton);
    EXPECT_TRUE(reads("15 of 127 bytes")) << AccessibleValueText(frame->m_memoryGauge);
    Click(trigger->m_intervals.front()->m_deleteButton);
    Click(trigger->m_intervals.front()->m_deleteButton);
    EXPECT_TRUE(reads("11 of 127 bytes")) << AccessibleValueText(frame->m_memoryGauge);
}
// Two triggers of one start time, as Duplicate Trigger makes them: their
// intervals are told apart by the trigger's number, also once the copy has
// moved the first one down.
TEST_F(MainFrameTest, IntervalsOfTriggersOfOneStartTimeAreToldApart)
{
    frame->Compose({{3'600'000, 0xFE, {{true, 60'000}}}, {7'200'000, 0xFE, {{true, 60'000}}}});
    MoveFocusTo(frame->m_triggers.back()->m_timeText);
    ASSERT_TRUE(frame->m_triggerColumn->DuplicateTrigger());
    Yield();
    ASSERT_EQ(frame->m_triggers.size(), 3u);
    const char* const expected[] = {"Interval 1 of trigger 1, 01:00:00: length",
                                    "Interval 1 of trigger 2, 02:00:00: length",
                                    "Interval 1 of trigger 3, 02:00:00: length"};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(AccessibleName(frame->m_triggers[i]->m_intervals.front()->m_durationText),
                  expected[i]);
    // The first trigger moved after both: every number follows.
    MoveFocusTo(frame->m_triggers.front()->m_timeText);
    frame->m_triggers.front()->m_timeText->ChangeValue("03:00:00");
    MoveFocusTo(frame->m_programButton);
    EXPECT_EQ(AccessibleName(frame->m_triggers[0]->m_intervals.front()->m_durationText),
              "Interval 1 of trigger 1, 02:00:00: length");
    EXPECT_EQ(AccessibleName(frame->m_triggers[2]->m_intervals.front()->m_durationText),
              "Interval 1 of trigger 3, 03:00:00: length");
}

namespace {

// A change a user makes, with no screen reader listening for announcements
// (as Orca 43 does not): the control that has the focus, or the text the
// focus leaves, is first given the change as its new description, and gets
// its own back once the focus has gone elsewhere.
struct ToldCase {
    const char* what;
    Program program;
    std::function<wxWindow*(MainFrameUnderTest*)> change;  // gives the control told
    const char* told;
    const char* ownAfter;  // its own description once the focus has left
};

std::ostream& operator<<(std::ostream& out, const ToldCase& c)
{
    return out << c.what;
}

Program TwentyTriggers()
{
    Program program;
    for (uint32_t i = 0; i < 20; ++i)
        program.push_back({i * 60'000, 0xFE, {{true, 60'000}}});
    return program;
}

// The new row's length takes the focus, and with it what is told.
wxWindow* PressAdd(MainFrameUnderTest* frame)
{
    TriggerRTC* trigger = frame->m_triggers.front();
    MoveFocusTo(trigger->m_addIntervalButton);
    Click(trigger->m_addIntervalButton);
    return trigger->m_intervals.back()->m_durationText;
}

wxWindow* TypeInFirstLength(MainFrameUnderTest* frame, const char* typed)
{
    Interval* row = frame->m_triggers.front()->m_intervals.front();
    MoveFocusTo(row->m_durationText);
    row->m_durationText->ChangeValue(typed);
    MoveFocusTo(row->m_deleteButton);
    return row->m_durationText;
}

const char kTooLong[] = "Every interval must be shorter than 09:06:08. Unable to program.";

const ToldCase kToldCases[] = {
    {"NewInterval", {{6 * 3'600'000, 0xFE, {{true, 90'000}}}}, PressAdd,
     "Interval 2 added, OFF, 00:00:00. 15 of 127 bytes.",
     "Length, e.g. 90 s, 1.5 min or 1:30:00"},
    {"GaugeCrossing127", TwentyTriggers(), PressAdd,
     "Interval 2 added, OFF, 00:00:00. 129 of 127 bytes, 2 bytes over the device's 127.",
     "Length, e.g. 90 s, 1.5 min or 1:30:00"},
    {"MarkAppears", {{6 * 3'600'000 + 30 * 60'000, 0xFE, {{true, 90'000}}}},
     [](MainFrameUnderTest* frame) { return TypeInFirstLength(frame, "10 h"); }, kTooLong,
     kTooLong},
    {"MarkGoes", {{6 * 3'600'000 + 30 * 60'000, 0xFE, {{true, 36'000'000}}}},
     [](MainFrameUnderTest* frame) { return TypeInFirstLength(frame, "1 h"); }, "Mark gone.",
     "Length, e.g. 90 s, 1.5 min or 1:30:00"},
    {"LengthSameBytes", {{0, 0xFE, {{true, 90'000}}}},
     [](MainFrameUnderTest* frame) { return TypeInFirstLength(frame, "2 min"); }, nullptr,
     "Length, e.g. 90 s, 1.5 min or 1:30:00"},
};

// The descriptions an accessible object is given, in order, while this
// lives.
class DescriptionsGiven {
public:
    DescriptionsGiven()
    {
        for (wxWindow* window : wxTopLevelWindows)
            Watch(window);
    }
    ~DescriptionsGiven()
    {
        for (GObject* object : m_watched)
            g_signal_handlers_disconnect_by_data(object, this);
    }
    DescriptionsGiven(const DescriptionsGiven&) = delete;
    DescriptionsGiven& operator=(const DescriptionsGiven&) = delete;

    std::vector<std::string> Of(wxWindow* control) const
    {
        std::vector<std::string> texts;
        const AtkObject* accessible =
            gtk_widget_get_accessible(static_cast<GtkWidget*>(control->GetHandle()));
        for (const auto& [object, text] : m_given) {
            if (object == accessible)
                texts.push_back(text);
        }
        return texts;
    }

private:
    void Watch(wxWindow* window)
    {
        if (auto* widget = static_cast<GtkWidget*>(window->GetHandle())) {
            GObject* object = G_OBJECT(gtk_widget_get_accessible(widget));
            g_signal_connect(object, "notify::accessible-description", G_CALLBACK(OnNotify), this);
            m_watched.push_back(object);
        }
        for (wxWindow* child : window->GetChildren())
            Watch(child);
    }

    static void OnNotify(GObject* object, GParamSpec*, gpointer self)
    {
        const char* text = atk_object_get_description(ATK_OBJECT(object));
        static_cast<DescriptionsGiven*>(self)->m_given.emplace_back(object, text ? text : "");
    }

    std::vector<GObject*> m_watched;
    std::vector<std::pair<const void*, std::string>> m_given;
};

class ToldChangeTest : public MainFrameTest, public testing::WithParamInterface<ToldCase> {};

}  // namespace

TEST_P(ToldChangeTest, TheChangeIsTheControlsNewDescriptionUntilTheFocusLeaves)
{
    const ToldCase& c = GetParam();
    frame->Compose(c.program);
    Yield();
    std::optional<DescriptionsGiven> given(std::in_place);
    wxWindow* told = c.change(frame);
    if (c.told == nullptr) {
        // Nothing changed that a reader does not hear already.
        Yield();
        EXPECT_TRUE(given->Of(told).empty());
        EXPECT_EQ(AccessibleDescription(told), c.ownAfter);
        return;
    }
    // A control the change made itself (a new row's length) was not there
    // to be watched: it holds what it was told as the focus arrives.
    const auto toldText = [&] {
        const std::vector<std::string> texts = given->Of(told);
        return texts.empty() ? std::string(AccessibleDescription(told).utf8_str()) : texts.front();
    };
    EXPECT_TRUE(WaitFor([&] { return toldText() == c.told; })) << "told '" << toldText() << "'";
    given.reset();
    // The control gets its own description back once the focus has left it.
    MoveFocusTo(frame->m_programButton);
    EXPECT_TRUE(WaitFor([&] { return AccessibleDescription(told) == c.ownAfter; }))
        << "described as '" << AccessibleDescription(told) << "'";
}

INSTANTIATE_TEST_SUITE_P(Changes, ToldChangeTest, testing::ValuesIn(kToldCases),
                         [](const testing::TestParamInfo<ToldCase>& info) {
                             return std::string(info.param.what);
                         });
