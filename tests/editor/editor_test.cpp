// Editing a program in the main window: interval rows, trigger panels, the
// trigger column and Insert > Clock Trigger, driven as a user would.
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include "editor/interval.h"
#include "editor/trigger_dialog.h"
#include "editor/trigger_rtc.h"
#include "tests/support/gui_test.h"

namespace {

// Drives a real main frame through its own controls and then compares the program's stored values,
// the panel texts, the modified flag, the title and the memory gauge. The helpers set up a saved
// starting point, after which a test makes its edit with a click, a focus change or a menu
// command. Text is read when its control loses focus, so typing needs focus to move in and then
// out. Dialogs are answered by callbacks given to wxTEST_DIALOG, which must surround the action
// that opens them. Time values are milliseconds, and day masks use bit 1 for Sunday up to bit 7
// for Saturday.
class EditorTest : public MainFrameTest {
protected:
    // A trigger as Insert > Clock Trigger adds it, with the program then
    // marked saved so each test sees only its own edits.
    TriggerRTC* Insert(uint32_t timeOfDay)
    {
        // Appending puts the panel last whatever its time, so the sort has to follow. The flag is
        // cleared after both, which makes the sorted list the saved state that later edits are
        // measured against.
        TriggerRTC* trigger = frame->m_triggerColumn->AppendTrigger(timeOfDay, 0xFE);
        frame->SortTriggers();
        frame->SetModified(false);
        Yield();
        return trigger;
    }

    // Relies on the button adding its row at the end of the list. The pointer is good only until
    // that row or its trigger is deleted.
    Interval* AddRow(TriggerRTC* trigger)
    {
        Click(trigger->m_addIntervalButton);
        return trigger->m_intervals.back();
    }

    // Types into a text control and then takes the focus elsewhere, for real.
    void TypeAndLeave(wxTextCtrl* text, const wxString& typed)
    {
        MoveFocusTo(text);
        // ChangeValue sends no text event, so nothing reacts until the focus leaves on the next
        // line.
        text->ChangeValue(typed);
        MoveFocusTo(frame->m_programButton);
    }

    // Times come in list order and are not sorted here, so comparing them with an ascending list
    // also checks the order of the triggers.
    std::vector<uint32_t> StartTimes() const
    {
        std::vector<uint32_t> times;
        for (TriggerRTC* trigger : frame->m_triggers)
            times.push_back(trigger->m_time.Get());
        return times;
    }

    // The panels in the order the column's sizer shows them.
    std::vector<wxWindow*> ShownOrder() const
    {
        std::vector<wxWindow*> windows;
        // A sizer item that holds no window gives a null pointer, so a spacer among the panels
        // would make this differ from ListOrder().
        for (wxSizerItem* item : frame->m_triggerColumn->GetSizer()->GetChildren())
            windows.push_back(item->GetWindow());
        return windows;
    }

    std::vector<wxWindow*> ListOrder() const
    {
        // The iterator pair is taken as a range, turning each trigger pointer into a wxWindow
        // pointer so that the result compares directly with ShownOrder().
        return {frame->m_triggers.begin(), frame->m_triggers.end()};
    }
};

}  // namespace

// The "*" says the program differs from the saved one: every edit that
// changes it sets the "*", and a text left as it was, however it was left
// (the same value, or the same time in another form), does not.
TEST_F(EditorTest, EveryEditThatChangesTheProgramMarksItModifiedAndNoOtherDoes)
{
    TriggerRTC* trigger = Insert(0);
    Interval* row = AddRow(trigger);
    // This second row is the one the "interval delete" edit removes, as that edit takes the last
    // row. It keeps the row pointer valid for the checks at the end.
    AddRow(trigger);

    struct Edit {
        const char* name;
        std::function<void()> edit;
        bool changes;
    };
    // The edits run in this order on the same trigger and build on each other: "7:30:00 am" is no
    // change only because "7:30:00" was stored before it, and "1.5 min" only because "90 s"
    // already made the length 90,000 ms.
    const std::vector<Edit> edits = {
        {"day click",
         [&] {
             // SetValue changes the box without sending an event, so the click event is built and
             // sent by hand to reach the handler a user's click would.
             trigger->m_dayChecks[3]->SetValue(false);
             wxCommandEvent click(wxEVT_CHECKBOX, trigger->m_dayChecks[3]->GetId());
             click.SetEventObject(trigger->m_dayChecks[3]);
             click.SetInt(0);
             trigger->m_dayChecks[3]->GetEventHandler()->ProcessEvent(click);
         },
         true},
        {"valid time", [&] { TypeAndLeave(trigger->m_timeText, "7:30:00"); }, true},
        {"unchanged time", [&] { TypeAndLeave(trigger->m_timeText, trigger->m_timeText->GetValue()); },
         false},
        {"the same time typed another way", [&] { TypeAndLeave(trigger->m_timeText, "7:30:00 am"); },
         false},
        {"focus passing through the time", [&] {
             MoveFocusTo(trigger->m_timeText);
             MoveFocusTo(frame->m_programButton);
         },
         false},
        {"toggle", [&] { Click(row->m_stateButton); }, true},
        {"valid duration", [&] { TypeAndLeave(row->m_durationText, "90 s"); }, true},
        {"unchanged duration",
         [&] { TypeAndLeave(row->m_durationText, row->m_durationText->GetValue()); }, false},
        {"the same duration typed another way", [&] { TypeAndLeave(row->m_durationText, "1.5 min"); },
         false},
        {"interval delete", [&] { Click(trigger->m_intervals.back()->m_deleteButton); }, true},
        {"add interval", [&] { AddRow(trigger); }, true},
    };
    for (const Edit& e : edits) {
        // Clearing the flag before each edit keeps one edit's mark from hiding that the next set
        // none, or from being blamed on it.
        frame->SetModified(false);
        e.edit();
        // Lets events still in the queue be handled before the flag and title are read.
        Yield();
        EXPECT_EQ(frame->IsModified(), e.changes) << e.name;
        EXPECT_EQ(frame->GetTitle(), e.changes ? kModifiedTitle : kPlainTitle) << e.name;
    }
    // The end state shows that the edits took hold and did not just set the flag. Box 3 is bit 4,
    // so 0xFE loses 0x10 and leaves 0xEE; 7 h 30 min is 27,000 s, or 27,000,000 ms.
    EXPECT_EQ(trigger->GetDays(), 0xFE & ~0x10);
    EXPECT_EQ(trigger->m_time.Get(), 27'000'000u);
    EXPECT_EQ(trigger->m_timeText->GetValue(), "07:30:00");
    // A new row is off, and the list holds a single toggle for this one, so it ends on.
    EXPECT_TRUE(row->m_state);
    EXPECT_EQ(row->m_stateButton->GetLabel(), "ON");
    EXPECT_EQ(row->m_time.Get(), 90'000u);
    EXPECT_EQ(row->m_durationText->GetValue(), "00:01:30");
}

TEST_F(EditorTest, InvalidTimeIsRefusedOnceAndChangesNothing)
{
    TriggerRTC* early = Insert(3'600'000);
    TriggerRTC* late = Insert(7'200'000);
    const auto order = ListOrder();

    MoveFocusTo(late->m_timeText);
    late->m_timeText->ChangeValue("12:3000");
    // The focus move sits inside the macro because leaving the text is what opens the box, and the
    // Yield gives a late focus event time to arrive. One expectation allows one box: a second
    // would fail the test.
    wxTEST_DIALOG(frame->m_programButton->SetFocus(); Yield(),
                  ExpectMessage("Invalid time", "Tavlin - Invalid time", wxICON_ERROR));
    // The user is taken back to the trigger to correct it.
    EXPECT_TRUE(WaitFor([&] {
        wxWindow* focus = wxWindow::FindFocus();
        // Accepts the panel itself or a direct child such as its time text, since either puts the
        // user back at the right trigger.
        return focus && (focus == late || focus->GetParent() == late);
    }));

    EXPECT_EQ(late->m_time.Get(), 7'200'000u);
    // The refused text is replaced by the stored time, 7,200,000 ms, written out in full form.
    EXPECT_EQ(late->m_timeText->GetValue(), "02:00:00");
    EXPECT_FALSE(frame->IsModified());
    EXPECT_EQ(frame->GetTitle(), kPlainTitle);
    EXPECT_EQ(ListOrder(), order);
    EXPECT_EQ(early->m_time.Get(), 3'600'000u);
}

TEST_F(EditorTest, InvalidDurationIsRefusedOnceAndChangesNothing)
{
    TriggerRTC* trigger = Insert(0);
    Interval* row = AddRow(trigger);
    // A valid length comes first so that the row has a value other than zero to fall back on; a
    // refusal that reset the row to zero would then be noticed.
    TypeAndLeave(row->m_durationText, "1.5 min");
    ASSERT_EQ(row->m_time.Get(), 90'000u);
    // The valid length above set the flag, so it is cleared before the refusals are tried.
    frame->SetModified(false);

    // "90" is refused for want of a unit, although "90 s" is accepted. The second pass also shows
    // that the row still works after a refusal.
    for (const char* typed : {"abc", "90"}) {
        wxTEST_DIALOG(TypeAndLeave(row->m_durationText, typed),
                      ExpectMessage("Invalid interval", "Tavlin - Invalid interval", wxICON_ERROR));
        EXPECT_EQ(row->m_time.Get(), 90'000u) << typed;
        EXPECT_EQ(row->m_durationText->GetValue(), "00:01:30") << typed;
        EXPECT_FALSE(frame->IsModified()) << typed;
    }
}

TEST_F(EditorTest, TimeTypedIn12HourFormIsShownIn24HourForm)
{
    TriggerRTC* trigger = Insert(0);
    TypeAndLeave(trigger->m_timeText, "1:05:09 pm");
    EXPECT_EQ(trigger->m_timeText->GetValue(), "13:05:09");
    // 13 h 5 min 9 s is 46,800 + 300 + 9 = 47,109 s.
    EXPECT_EQ(trigger->m_time.Get(), 47'109'000u);
}

TEST_F(EditorTest, ATriggerMadeEarliestMovesToTheTop)
{
    Insert(8 * 3'600'000);
    Insert(9 * 3'600'000);
    TriggerRTC* moved = Insert(10 * 3'600'000);
    // Makes sure the trigger starts at the bottom, so that finding it at the top later is the work
    // of the edit.
    ASSERT_EQ(frame->m_triggers.back(), moved);

    TypeAndLeave(moved->m_timeText, "06:00:00");

    EXPECT_EQ(frame->m_triggers.front(), moved);
    EXPECT_EQ(StartTimes(), (std::vector<uint32_t>{6 * 3'600'000, 8 * 3'600'000, 9 * 3'600'000}));
    EXPECT_EQ(ShownOrder(), ListOrder());
    // The sizer's order alone does not move anything on screen; the positions show that the column
    // was laid out again as well.
    EXPECT_LT(moved->GetPosition().y, frame->m_triggers[1]->GetPosition().y);
}

TEST_F(EditorTest, InsertsLandInOrderOfStartTime)
{
    // The hours are chosen to land in different places: 12 in an empty list, 3 at the front, 20 at
    // the end and 7 between 3 and 12.
    for (uint32_t hour : {12u, 3u, 20u, 7u})
        Insert(hour * 3'600'000);
    EXPECT_EQ(StartTimes(), (std::vector<uint32_t>{3 * 3'600'000, 7 * 3'600'000,
                                                   12 * 3'600'000, 20 * 3'600'000}));
    EXPECT_EQ(ShownOrder(), ListOrder());
}

TEST_F(EditorTest, RemovingTheLastTriggerClearsTheModifiedFlag)
{
    TriggerRTC* trigger = Insert(0);
    AddRow(trigger);
    // The flag must be set before the delete, or its being clear afterwards would prove nothing.
    ASSERT_TRUE(frame->IsModified());

    Click(trigger->m_deleteButton);

    EXPECT_TRUE(frame->m_triggers.empty());
    // Insert() marked a program with one trigger as saved, yet the empty program still counts as
    // unmodified.
    EXPECT_FALSE(frame->IsModified());
    EXPECT_EQ(frame->GetTitle(), kPlainTitle);
    EXPECT_EQ(frame->m_memoryGauge->GetValue(), 0);
}

TEST_F(EditorTest, RemovingOneOfSeveralMarksModifiedAndDestroysAfterTheClick)
{
    Insert(0);
    TriggerRTC* doomed = Insert(3'600'000);
    Insert(7'200'000);
    ASSERT_FALSE(frame->IsModified());

    // The id is taken while the panel surely exists, because the pointer must not be used once the
    // panel is destroyed.
    wxWindowID doomedId = doomed->GetId();
    Click(doomed->m_deleteButton);

    // Gone from the list and the column at once; the panel itself lives on
    // until the click has been handled.
    EXPECT_EQ(frame->m_triggers.size(), 2u);
    EXPECT_EQ(ShownOrder(), ListOrder());
    EXPECT_FALSE(doomed->IsShown());
    // Found by id under the column: the panel has left the list and the sizer but is still a child
    // window, which lets its button finish handling the click.
    EXPECT_NE(frame->m_triggerColumn->FindWindow(doomedId), nullptr);
    EXPECT_TRUE(frame->IsModified());

    EXPECT_TRUE(WaitFor([&] { return frame->m_triggerColumn->FindWindow(doomedId) == nullptr; }));
}

TEST_F(EditorTest, DeletingARowRemovesItAfterItsClick)
{
    TriggerRTC* trigger = Insert(0);
    Interval* first = AddRow(trigger);
    Interval* second = AddRow(trigger);
    Interval* third = AddRow(trigger);
    frame->SetModified(false);
    const wxWindowID secondId = second->GetId();

    Click(second->m_deleteButton);

    // Comparing pointers shows that the two other rows are the same objects as before, not rebuilt
    // ones.
    EXPECT_EQ(trigger->m_intervals, (std::vector<Interval*>{first, third}));
    EXPECT_FALSE(second->IsShown());
    EXPECT_TRUE(frame->IsModified());
    EXPECT_TRUE(WaitFor([&] { return trigger->FindWindow(secondId) == nullptr; }));
    EXPECT_LT(first->GetPosition().y, third->GetPosition().y);
}

TEST_F(EditorTest, NewRowsAreOffAndZeroAtTheEnd)
{
    TriggerRTC* trigger = Insert(0);
    Interval* first = AddRow(trigger);
    // Turning the first row on shows that a new row does not take over the state of the one above
    // it.
    Click(first->m_stateButton);
    Interval* added = AddRow(trigger);
    EXPECT_EQ(trigger->m_intervals.back(), added);
    EXPECT_FALSE(added->m_state);
    EXPECT_EQ(added->m_stateButton->GetLabel(), "OFF");
    EXPECT_EQ(added->m_durationText->GetValue(), "00:00:00");
    EXPECT_EQ(added->m_time.Get(), 0u);

    Click(added->m_stateButton);
    Click(added->m_stateButton);
    EXPECT_EQ(added->m_stateButton->GetLabel(), "OFF");
    EXPECT_GT(added->GetPosition().y, first->GetPosition().y);
}

TEST_F(EditorTest, RowsAddedAsReadFromAFileMarkNothing)
{
    TriggerRTC* trigger = Insert(0);
    // Adds the row directly instead of through the button, which is the difference under test: the
    // button marks the program modified and this call does not.
    trigger->AddInterval(true, 90'000);
    EXPECT_FALSE(frame->IsModified());
    Interval* row = trigger->m_intervals.back();
    EXPECT_EQ(row->m_stateButton->GetLabel(), "ON");
    EXPECT_EQ(row->m_durationText->GetValue(), "00:01:30");
}

TEST_F(EditorTest, DaysMaskFollowsTheCheckboxes)
{
    TriggerRTC* trigger = Insert(0);
    EXPECT_EQ(trigger->GetDays(), 0xFE);

    // Each pair is the mask set and the mask read back. Bit 0 stands for no day and is dropped, so
    // 0xFF reads 0xFE and 0x55 reads 0x54. The falling values also show that SetDays clears boxes
    // as well as ticking them.
    const std::vector<std::pair<uint8_t, uint8_t>> cases = {
        {0x01, 0x00}, {0xFF, 0xFE}, {0x00, 0x00}, {0x02, 0x02}, {0x80, 0x80}, {0x55, 0x54}};
    for (const auto& [set, read] : cases) {
        trigger->SetDays(set);
        EXPECT_EQ(trigger->GetDays(), read) << int(set);
    }
    trigger->SetDays(0x02 | 0x80);
    EXPECT_TRUE(trigger->m_dayChecks[0]->GetValue());   // Sunday
    EXPECT_FALSE(trigger->m_dayChecks[1]->GetValue());  // Monday
    EXPECT_TRUE(trigger->m_dayChecks[6]->GetValue());   // Saturday
    EXPECT_FALSE(frame->IsModified());
}

TEST_F(EditorTest, InsertCancelAddsNothing)
{
    Insert(0);
    // The callback's return value becomes the dialog's result, so no button needs to be pressed.
    wxTEST_DIALOG(frame->SelectMenu(&MainFrame::OnInsertClockTrigger),
                  ExpectDialog<TriggerDialog>([](TriggerDialog&) { return wxID_CANCEL; }));
    EXPECT_EQ(frame->m_triggers.size(), 1u);
    EXPECT_FALSE(frame->IsModified());
}

TEST_F(EditorTest, InsertOkWithoutChangesAddsAllDaysAtMidnight)
{
    wxSize size;
    // Starts as true so that the check below fails if the callback never runs. The values are
    // copied out because the dialog is gone by the time they are checked.
    bool columnControlsShown = true;
    wxTEST_DIALOG(frame->SelectMenu(&MainFrame::OnInsertClockTrigger),
                  ExpectDialog<TriggerDialog>([&](TriggerDialog& dialog) {
                      size = dialog.GetSize();
                      columnControlsShown = dialog.m_trigger->m_separator->IsShown() ||
                                            dialog.m_trigger->m_deleteButton->IsShown() ||
                                            dialog.m_trigger->m_addIntervalButton->IsShown();
                      EXPECT_EQ(dialog.GetTitle(), "Tavlin - Insert Trigger");
                      EXPECT_EQ(dialog.m_trigger->m_timeText->GetValue(), "00:00:00");
                      return wxID_OK;
                  }));
    // The design's size where the controls fit in it, more where they need
    // it (the design sizes themselves: window_layout_test.cpp).
    EXPECT_GE(size.x, 225);
    EXPECT_GE(size.y, 135);
    EXPECT_FALSE(columnControlsShown);
    // An assertion that stops the test, since front() on an empty list is undefined.
    ASSERT_EQ(frame->m_triggers.size(), 1u);
    TriggerRTC* trigger = frame->m_triggers.front();
    EXPECT_EQ(trigger->GetDays(), 0xFE);
    EXPECT_EQ(trigger->m_time.Get(), 0u);
    EXPECT_TRUE(trigger->m_intervals.empty());
    // The same button that is hidden in the dialog has to be visible on the panel in the column.
    EXPECT_TRUE(trigger->m_addIntervalButton->IsShown());
    EXPECT_TRUE(frame->IsModified());
    EXPECT_EQ(frame->m_memoryGauge->GetValue(), 11);
}

// The dialog's days and time make the trigger, which lands in order among
// those already in the column.
TEST_F(EditorTest, InsertOkAddsTheDialogsDaysAndTimeInOrder)
{
    struct Case {
        const char* name;
        std::vector<uint32_t> existing;
        std::vector<size_t> untickedDays;  // Sunday is 0
        const char* typedTime;
        uint8_t days;
        uint32_t startMs;
        size_t position;
    };
    // In the second case 9:15:30 pm is 21:15:30, or 75,600 + 900 + 30 = 76,530 s, which falls
    // between 6:00 and 23:00 at index 1. Unticking boxes 0 and 6 takes bits 1 and 7 from 0xFE and
    // leaves 0x7C.
    const Case cases[] = {
        {"before a later trigger", {8 * 3'600'000}, {1}, "7:30:00", 0xFE & ~0x04, 27'000'000, 0},
        {"between two, 12-hour text", {6 * 3'600'000, 23 * 3'600'000}, {0, 6}, "9:15:30 pm",
         0xFE & ~0x02 & ~0x80, 76'530'000, 1},
        {"after an earlier trigger", {3'600'000}, {2, 3, 4}, "23:59:59", 0xFE & ~0x38, 86'399'000,
         1},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty column, so the count and the index depend on its own
        // triggers alone.
        frame->ClearTriggers();
        for (uint32_t start : c.existing)
            Insert(start);
        wxTEST_DIALOG(frame->SelectMenu(&MainFrame::OnInsertClockTrigger),
                      ExpectDialog<TriggerDialog>([&](TriggerDialog& dialog) {
                          TriggerRTC* panel = dialog.m_trigger;
                          for (size_t day : c.untickedDays) {
                              wxCheckBox* box = panel->m_dayChecks[day];
                              box->SetValue(false);
                              wxCommandEvent click(wxEVT_CHECKBOX, box->GetId());
                              click.SetEventObject(box);
                              box->GetEventHandler()->ProcessEvent(click);
                          }
                          // The text is left as focus leaves it; real focus
                          // changes are the other tests' subject.
                          panel->m_timeText->ChangeValue(c.typedTime);
                          // The dialog is not on screen here, so the focus loss that makes the
                          // text be read is sent as an event.
                          wxFocusEvent left(wxEVT_KILL_FOCUS, panel->m_timeText->GetId());
                          left.SetEventObject(panel->m_timeText);
                          panel->m_timeText->GetEventHandler()->ProcessEvent(left);
                          return wxID_OK;
                      }));
        ASSERT_EQ(frame->m_triggers.size(), c.existing.size() + 1) << c.name;
        TriggerRTC* added = frame->m_triggers[c.position];
        EXPECT_EQ(added->GetDays(), c.days) << c.name;
        EXPECT_EQ(added->m_time.Get(), c.startMs) << c.name;
        EXPECT_EQ(ShownOrder(), ListOrder()) << c.name;
        EXPECT_TRUE(frame->IsModified()) << c.name;
    }
}

TEST_F(EditorTest, EditsInsideTheInsertDialogReachTheMainWindow)
{
    TriggerRTC* existing = Insert(5 * 3'600'000);
    TriggerRTC* other = Insert(6 * 3'600'000);
    // Make the list out of order so that a re-sort is visible: the same
    // program, with the two triggers' times swapped behind the column.
    existing->m_time.Set(6 * 3'600'000);
    // The list still holds existing before other, but their times now run 6:00, 5:00. Setting the
    // times directly does not sort, so only a later re-sort can swap the two.
    other->m_time.Set(5 * 3'600'000);

    wxTEST_DIALOG(frame->SelectMenu(&MainFrame::OnInsertClockTrigger),
                  ExpectDialog<TriggerDialog>([&](TriggerDialog& dialog) {
                      // The testing hook answers ShowModal without putting the dialog on screen,
                      // so it is shown by hand to be able to take real focus.
                      dialog.Show();
                      // Focus changes inside the dialog are real only once
                      // the window manager has made it the active window.
                      EXPECT_TRUE(WaitFor([&] { return dialog.IsActive(); }));
                      TriggerRTC* panel = dialog.m_trigger;
                      MoveFocusTo(panel->m_timeText);
                      panel->m_timeText->ChangeValue("4:00:00");
                      MoveFocusTo(dialog.m_okButton);
                      // The text reads its value when the toolkit reports the
                      // focus loss, which may come a moment after the move.
                      EXPECT_TRUE(WaitFor([&] {
                          // The new order is seen while the dialog is still open, so it comes from
                          // the edit in the dialog and not from closing it.
                          return frame->m_triggers == std::vector<TriggerRTC*>{other, existing};
                      }));
                      dialog.Hide();
                      return wxID_CANCEL;
                  }));
    EXPECT_EQ(frame->m_triggers, (std::vector<TriggerRTC*>{other, existing}));
    // Sorted, the column shows the program as it was saved.
    EXPECT_FALSE(frame->IsModified());
}

// Clicks and a time inside the Insert dialog change the program only with
// OK: after Cancel the new program is still the empty one, with nothing to
// undo, and closing asks nothing.
TEST_F(EditorTest, InsertCancelledAfterEditsInTheDialogLeavesTheProgramUnmodified)
{
    wxTEST_DIALOG(frame->SelectMenu(&MainFrame::OnInsertClockTrigger),
                  ExpectDialog<TriggerDialog>([&](TriggerDialog& dialog) {
                      dialog.Show();
                      EXPECT_TRUE(WaitFor([&] { return dialog.IsActive(); }));
                      TriggerRTC* panel = dialog.m_trigger;
                      panel->m_dayChecks[2]->SetValue(false);
                      wxCommandEvent click(wxEVT_CHECKBOX, panel->m_dayChecks[2]->GetId());
                      click.SetEventObject(panel->m_dayChecks[2]);
                      panel->m_dayChecks[2]->GetEventHandler()->ProcessEvent(click);
                      MoveFocusTo(panel->m_timeText);
                      panel->m_timeText->ChangeValue("4:00:00");
                      MoveFocusTo(dialog.m_okButton);
                      dialog.Hide();
                      return wxID_CANCEL;
                  }));
    EXPECT_FALSE(frame->IsModified());
    EXPECT_EQ(frame->GetTitle(), kPlainTitle);
    // Neither the day click nor the typed time may leave an undo step behind.
    EXPECT_FALSE(frame->IsMenuEnabled(&MainFrame::OnUndo));
    frame->Close(true);
    // Destruction of a top-level window is deferred, so the list empties a little after Close. The
    // frame must not be used from here on.
    EXPECT_TRUE(WaitFor([] { return wxTopLevelWindows.empty(); }));
}

TEST_F(EditorTest, GaugeShowsTheImageLengthAfterEdits)
{
    EXPECT_EQ(frame->m_memoryGauge->GetValue(), 0);
    TriggerRTC* trigger = Insert(0);
    AddRow(trigger);
    // A trigger without rows reads 11, as the Insert test above shows, and each row adds 2: 13
    // with one and 15 with two.
    EXPECT_EQ(frame->m_memoryGauge->GetValue(), 13);
    AddRow(trigger);
    EXPECT_EQ(frame->m_memoryGauge->GetValue(), 15);
    for (int i = 0; i < 60; ++i)
        trigger->AddInterval(false, 0);
    // Rows added directly are followed by one real click, so that the gauge is read after an edit.
    Click(trigger->m_intervals.front()->m_stateButton);
    // 62 rows would come to 11 + 2 * 62 = 135, but the reading stops at 128.
    EXPECT_EQ(frame->m_memoryGauge->GetValue(), 128);
}
