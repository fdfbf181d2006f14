// Tooltips and accessible names of the trigger panel and the interval row,
// read back from the controls and from their GTK widgets' accessible objects.
#include <gtk/gtk.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>

#include "editor/interval.h"
#include "editor/trigger_rtc.h"
#include "tests/support/gui_test.h"

namespace {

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

TEST_F(MainFrameTest, EveryControlOfAPanelTellsWhatItIs)
{
    // One trigger at 01:00:00 with one interval, so that both front() calls below have something
    // to return.
    frame->Compose({{3'600'000, 0xFE, {{true, 60'000}}}});
    TriggerRTC* trigger = frame->m_triggers.front();
    Interval* row = trigger->m_intervals.front();

    const std::vector<std::pair<wxWindow*, const char*>> controls = {
        {trigger->m_dayChecks[0], "Sunday"},
        {trigger->m_dayChecks[1], "Monday"},
        {trigger->m_dayChecks[2], "Tuesday"},
        {trigger->m_dayChecks[3], "Wednesday"},
        {trigger->m_dayChecks[4], "Thursday"},
        {trigger->m_dayChecks[5], "Friday"},
        {trigger->m_dayChecks[6], "Saturday"},
        {trigger->m_timeText, "Start time, e.g. 07:30:00 or 7:30:00 pm"},
        {trigger->m_addIntervalButton, "Add an interval"},
        {trigger->m_deleteButton, "Delete this trigger"},
        {row->m_stateButton, "Switches this interval between ON and OFF"},
        {row->m_durationText, "Length, e.g. 90 s, 1.5 min or 1:30:00"},
        {row->m_deleteButton, "Delete this interval"},
    };
    for (const auto& [control, text] : controls) {
        // A failure here with the next check passing means only the tooltip is wrong, and the
        // other way round.
        EXPECT_EQ(control->GetToolTipText(), text);
        EXPECT_EQ(AccessibleName(control), text);
    }
}
