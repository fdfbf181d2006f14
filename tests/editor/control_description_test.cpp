// Tooltips and accessible names of the trigger panel and the interval row,
// read back from the controls and from their GTK widgets' accessible objects.
#include <gtk/gtk.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/gauge.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>

#include "editor/interval.h"
#include "editor/trigger_rtc.h"
#include "tests/support/gui_test.h"

namespace {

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
        {row, "", "Interval 2 of trigger 02:00:00"},
        {row->m_stateButton, "Switches this interval between ON and OFF",
         "Interval 2 of trigger 02:00:00: ON"},
        {row->m_durationText, "Length, e.g. 90 s, 1.5 min or 1:30:00",
         "Interval 2 of trigger 02:00:00: length"},
        {row->m_deleteButton, "Delete this interval", "Interval 2 of trigger 02:00:00: delete"},
    };
    for (const Expected& expected : controls) {
        EXPECT_EQ(expected.control->GetToolTipText(), expected.toolTip);
        EXPECT_EQ(AccessibleName(expected.control), expected.name);
    }

    // Names follow the state, the start time and the order.
    Click(row->m_stateButton);
    EXPECT_EQ(AccessibleName(row->m_stateButton), "Interval 2 of trigger 02:00:00: OFF");
    MoveFocusTo(trigger->m_timeText);
    trigger->m_timeText->ChangeValue("0:30:00");
    MoveFocusTo(frame->m_programButton);
    ASSERT_EQ(frame->m_triggers.front(), trigger);
    EXPECT_EQ(AccessibleName(trigger->m_deleteButton), "Trigger 1, 00:30:00: delete");
    EXPECT_EQ(AccessibleName(row->m_durationText), "Interval 2 of trigger 00:30:00: length");
    EXPECT_EQ(AccessibleName(frame->m_triggers.back()->m_deleteButton),
              "Trigger 2, 01:00:00: delete");
    Click(trigger->m_intervals.front()->m_deleteButton);
    Yield();
    EXPECT_EQ(AccessibleName(row->m_deleteButton), "Interval 1 of trigger 00:30:00: delete");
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
