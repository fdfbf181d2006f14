// The editor used by keys alone, typed on the X server's keyboard through
// the toolkit's UI simulator: after a refused value the focus is back in
// its text, a close never takes a refused value with it, a text tabbed
// through changes nothing, and Enter and Escape in the dialogs do what
// their buttons do.
#include <fstream>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include "editor/interval.h"
#include "editor/trigger_dialog.h"
#include "editor/trigger_rtc.h"
#include "file/program_file_writer.h"
#include "programmer/screen_programmer_dialog.h"
#include "tests/support/gui_test.h"

namespace {

const Program kSample = {{3'600'000, 0xFE, {{true, 60'000}}}};

// The refusal box, looked at and closed with its OK as Return would; `seen`
// tells the test that the key which led to it has been handled.
ExpectDialog<wxMessageDialog> ExpectRefusal(const wxString& message, bool& seen)
{
    seen = false;
    return ExpectDialog<wxMessageDialog>([&seen, message](wxMessageDialog& box) {
        EXPECT_EQ(box.GetMessage(), message);
        EXPECT_EQ(box.GetCaption(), "Tavlin - " + message);
        seen = true;
        return wxID_OK;
    });
}

class KeyboardTest : public MainFrameTest {
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        // Keys go to the window that has the keyboard focus of the X server.
        frame->Raise();
        frame->SetFocus();
    }

    void Press(int key, int modifiers = wxMOD_NONE)
    {
        keyboard.Char(key, modifiers);
        Yield();
    }

    // Types over the whole text, which has the focus.
    void TypeOver(wxTextCtrl* text, const wxString& typed)
    {
        ASSERT_EQ(wxWindow::FindFocus(), text);
        text->SelectAll();
        keyboard.Text(typed.utf8_str());
        ASSERT_TRUE(WaitFor([&] { return text->GetValue() == typed; })) << text->GetValue();
    }

    // Types "zzz" over the text, which has the focus, and presses the key
    // that hands it on; the editor refuses it with `message`.
    void TypeRefused(wxTextCtrl* text, int key, int modifiers, const wxString& message)
    {
        ASSERT_NO_FATAL_FAILURE(TypeOver(text, "zzz"));
        bool refused = false;
        wxTEST_DIALOG(
            {
                Press(key, modifiers);
                EXPECT_TRUE(WaitFor([&] { return refused; }));
            },
            ExpectRefusal(message, refused));
    }

    // Shows the Insert dialog, active, with the focus in its time.
    void ShowInsertDialog(TriggerDialog*& dialog)
    {
        dialog =
            new TriggerDialog(frame, *frame->m_triggerColumn, wxID_ANY, "Tavlin - Insert Trigger",
                              wxDefaultPosition, wxSize(225, 135), wxDEFAULT_DIALOG_STYLE);
        dialog->Show();
        ASSERT_NO_FATAL_FAILURE(WaitUntilActive(*dialog));
        MoveFocusTo(dialog->m_trigger->m_timeText);
    }

    // Presses Space on a delete button; whether the focus goes on to `next`.
    bool DeleteMovesFocusTo(wxWindow* button, wxWindow* next)
    {
        MoveFocusTo(button);
        Press(WXK_SPACE);
        return WaitFor([next] { return wxWindow::FindFocus() == next; });
    }

    bool FrameIsAlive() const
    {
        return std::find(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), frame) !=
               wxTopLevelWindows.end();
    }

    wxUIActionSimulator keyboard;
};

// Whether the text has the focus with all its text selected, so that the
// next key types over it.
testing::AssertionResult FocusedWithAllSelected(wxTextCtrl* text)
{
    if (!WaitFor([text] { return wxWindow::FindFocus() == text; })) {
        const wxWindow* focus = wxWindow::FindFocus();
        if (!focus)
            return testing::AssertionFailure() << "no control has the focus";
        return testing::AssertionFailure()
               << "the focus is on a " << wxString(focus->GetClassInfo()->GetClassName())
               << " labelled '" << focus->GetLabel() << "' named '" << focus->GetName() << "'";
    }
    long from = 0, to = 0;
    text->GetSelection(&from, &to);
    if (from != 0 || to != text->GetLastPosition())
        return testing::AssertionFailure() << "selected " << from << " to " << to << " of '"
                                           << text->GetValue() << "'";
    return testing::AssertionSuccess();
}

}  // namespace

// "Invalid time", Tab, Return on the box: the next Space went to the red x
// and deleted the whole trigger. Now it types over the start time again.
TEST_F(KeyboardTest, ARefusedValueTakesTheFocusBackWithItsTextSelected)
{
    struct Case {
        const char* name;
        std::function<wxTextCtrl*()> text;
        const char* message;
        const char* shown;
    };
    const std::vector<Case> cases = {
        {"start time", [this] { return frame->m_triggers[0]->m_timeText; }, "Invalid time",
         "01:00:00"},
        {"length", [this] { return frame->m_triggers[0]->m_intervals[0]->m_durationText; },
         "Invalid interval", "00:01:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame->Compose(kSample);
        wxTextCtrl* text = c.text();
        MoveFocusTo(text);
        ASSERT_NO_FATAL_FAILURE(TypeRefused(text, WXK_TAB, wxMOD_NONE, c.message));
        EXPECT_TRUE(FocusedWithAllSelected(text));
        EXPECT_EQ(text->GetValue(), c.shown);
        // The next keys type a value again; nothing is deleted.
        Press(WXK_SPACE);
        Yield();
        ASSERT_EQ(frame->m_triggers.size(), 1u) << "a key deleted the trigger";
        ASSERT_EQ(frame->m_triggers[0]->m_intervals.size(), 1u) << "a key deleted the interval";
        EXPECT_EQ(text->GetValue(), " ");
        text->ChangeValue(c.shown);
    }
}

// In the Insert dialog the focus went to the Sunday box.
TEST_F(KeyboardTest, ARefusedTimeInTheInsertDialogTakesTheFocusBack)
{
    TriggerDialog* dialog = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowInsertDialog(dialog));
    wxTextCtrl* text = dialog->m_trigger->m_timeText;
    ASSERT_NO_FATAL_FAILURE(TypeRefused(text, WXK_TAB, wxMOD_NONE, "Invalid time"));
    EXPECT_TRUE(FocusedWithAllSelected(text));
    EXPECT_EQ(text->GetValue(), "00:00:00");
}

// Enter in the Insert dialog did nothing; now it is OK, and OK takes the
// time still being typed, or refuses it and stays open.
TEST_F(KeyboardTest, EnterInTheInsertDialogInsertsTheTimeBeingTyped)
{
    TriggerDialog* dialog = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowInsertDialog(dialog));
    wxTextCtrl* text = dialog->m_trigger->m_timeText;
    ASSERT_NO_FATAL_FAILURE(TypeRefused(text, WXK_RETURN, wxMOD_NONE, "Invalid time"));
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_TRUE(FocusedWithAllSelected(text));

    ASSERT_NO_FATAL_FAILURE(TypeOver(text, "7:15:00"));
    Press(WXK_RETURN);
    EXPECT_TRUE(WaitFor([&] { return !dialog->IsShown(); })) << "Enter did not close the dialog";
    EXPECT_EQ(dialog->m_trigger->m_time.Get(), 7u * 3'600'000 + 15 * 60'000);
}

// Ctrl+Q (or the close box) with "zzz" in a length: "Invalid interval", then
// the editor quit and the typed text was gone. Now the window stays open
// with the focus back in the text.
TEST_F(KeyboardTest, AClosePastARefusedValueIsCancelled)
{
    frame->Compose(kSample);
    frame->SetModified(false);
    wxTextCtrl* text = frame->m_triggers[0]->m_intervals[0]->m_durationText;
    MoveFocusTo(text);
    ASSERT_NO_FATAL_FAILURE(TypeRefused(text, 'Q', wxMOD_CONTROL, "Invalid interval"));
    Yield();
    ASSERT_TRUE(FrameIsAlive()) << "the editor closed past a refused value";
    frame->Raise();
    EXPECT_TRUE(frame->IsShown());
    EXPECT_TRUE(FocusedWithAllSelected(text));

    // Mended, the close goes ahead.
    ASSERT_NO_FATAL_FAILURE(TypeOver(text, "2 min"));
    bool asked = false;
    wxTEST_DIALOG(
        {
            Press('Q', wxMOD_CONTROL);
            EXPECT_TRUE(WaitFor([&] { return asked; }));
        },
        ExpectDialog<wxMessageDialog>([&](wxMessageDialog& box) {
            EXPECT_EQ(box.GetMessage(), "Would you like to save this program?");
            asked = true;
            return wxID_CANCEL;
        }));
    EXPECT_TRUE(FrameIsAlive());
    EXPECT_EQ(frame->GetProgram()[0].intervals[0].durationMs, 120'000u);
}

// A start time of 25:00:00 from a file became 01:00:00 by tabbing past it.
TEST_F(KeyboardTest, TabbingThroughAnUnchangedTextChangesNothing)
{
    const Program late = {{25u * 3'600'000, 0xFE, {{true, 60'000}}}};
    const std::string path = ScratchPath("late.tvl");
    std::ofstream(path, std::ios::binary) << FormatProgramFile(late);
    ASSERT_TRUE(frame->OpenFile(path));
    TriggerRTC* trigger = frame->m_triggers[0];
    const wxString mark = trigger->m_timeText->GetToolTipText();
    ASSERT_NE(mark.find("24:00:00"), wxString::npos) << mark;

    for (wxTextCtrl* text : {static_cast<wxTextCtrl*>(trigger->m_timeText),
                             static_cast<wxTextCtrl*>(trigger->m_intervals[0]->m_durationText)}) {
        MoveFocusTo(text);
        Press(WXK_TAB);
        ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() != text; }));
    }
    EXPECT_EQ(trigger->m_timeText->GetValue(), "25:00:00");
    EXPECT_EQ(frame->GetProgram(), late);
    EXPECT_FALSE(frame->IsModified());
    EXPECT_EQ(frame->GetTitle(), MainFrame::kTitle);
    EXPECT_EQ(trigger->m_timeText->GetToolTipText(), mark);
}

// The Screen Programmer opened with the focus on the flash panel, Enter did
// nothing, and Escape during a run closed it and silently ended the run.
TEST_F(KeyboardTest, TheScreenProgrammerStartsOnEnterAndEscapeStopsARunBeforeClosing)
{
    auto* dialog = new ScreenProgrammerDialog(frame);
    dialog->SetImage({0x57, 0xFF, 0xFF});
    dialog->Show();
    ASSERT_NO_FATAL_FAILURE(WaitUntilActive(*dialog));
    wxButton* startStop = dialog->GetStartStopButton();
    ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == startStop; }))
        << "the dialog opened with the focus elsewhere";

    Press(WXK_RETURN);
    ASSERT_TRUE(WaitFor([&] { return startStop->GetLabel() == "Stop"; })) << "Enter did not start";
    EXPECT_TRUE(WaitFor([&] { return dialog->GetStatus()->GetLabel() == "Starting in...3"; }));

    Press(WXK_ESCAPE);
    EXPECT_TRUE(WaitFor([&] { return startStop->GetLabel() == "Start"; }));
    EXPECT_EQ(dialog->GetStatus()->GetLabel(), "Programming...Stopped");
    EXPECT_TRUE(dialog->IsShown()) << "Escape closed the dialog during the run";

    Press(WXK_ESCAPE);
    EXPECT_TRUE(WaitFor([&] { return !dialog->IsShown(); })) << "a second Escape did not close it";
}

// Space on "Delete this interval" left no control with the focus, and the
// next Tab and Space deleted the trigger. The focus goes on to the next
// interval's length, else the previous one's, else the trigger's +.
TEST_F(KeyboardTest, DeletingAnIntervalLeavesTheFocusOnTheNextLength)
{
    frame->Compose({{3'600'000, 0xFE, {{true, 60'000}, {false, 30'000}, {true, 90'000}}}});
    TriggerRTC* trigger = frame->m_triggers[0];
    const std::vector<Interval*> rows = trigger->m_intervals;
    EXPECT_TRUE(DeleteMovesFocusTo(rows[0]->m_deleteButton, rows[1]->m_durationText))
        << "not on the next length";
    // A second Space types into that length; nothing more is deleted.
    Press(WXK_SPACE);
    Yield();
    ASSERT_EQ(frame->m_triggers.size(), 1u) << "the trigger was deleted";
    ASSERT_EQ(trigger->m_intervals.size(), 2u);
    rows[1]->m_durationText->ChangeValue("00:00:30");

    EXPECT_TRUE(DeleteMovesFocusTo(rows[2]->m_deleteButton, rows[1]->m_durationText))
        << "not on the previous length";
    EXPECT_TRUE(DeleteMovesFocusTo(rows[1]->m_deleteButton, trigger->m_addIntervalButton))
        << "not on the +";
    EXPECT_TRUE(trigger->m_intervals.empty());
}

// Deleting a trigger left no focus either: it goes on to the next trigger's
// start time, else the previous one's.
TEST_F(KeyboardTest, DeletingATriggerLeavesTheFocusOnTheNextStartTime)
{
    frame->Compose({{3'600'000, 0xFE, {{true, 60'000}}},
                    {7'200'000, 0xFE, {{true, 60'000}}},
                    {10'800'000, 0xFE, {{true, 60'000}}}});
    const std::vector<TriggerRTC*> triggers = frame->m_triggers;
    EXPECT_TRUE(DeleteMovesFocusTo(triggers[0]->m_deleteButton, triggers[1]->m_timeText))
        << "not on the next start time";
    EXPECT_TRUE(DeleteMovesFocusTo(triggers[2]->m_deleteButton, triggers[1]->m_timeText))
        << "not on the previous start time";
    EXPECT_EQ(frame->m_triggers.size(), 1u);
}

// The last of three: the focus goes to the one just above it, not the first.
TEST_F(KeyboardTest, DeletingTheLastOfThreeTriggersLeavesTheFocusOnTheOneAbove)
{
    frame->Compose({{3'600'000, 0xFE, {{true, 60'000}}},
                    {7'200'000, 0xFE, {{true, 60'000}}},
                    {10'800'000, 0xFE, {{true, 60'000}}}});
    const std::vector<TriggerRTC*> triggers = frame->m_triggers;
    EXPECT_TRUE(DeleteMovesFocusTo(triggers[2]->m_deleteButton, triggers[1]->m_timeText))
        << "not on the start time above";
    EXPECT_EQ(frame->m_triggers.size(), 2u);
}

// After Insert > OK the focus was on the first trigger's x; Tab reached a
// trigger inserted at the top last, after those below it.
TEST_F(KeyboardTest, AnInsertedTriggerTakesTheFocusAndTabFollowsTheColumnOrder)
{
    frame->Compose({{6 * 3'600'000 + 30 * 60'000, 0xFE, {{true, 60'000}}},
                    {18 * 3'600'000, 0xFE, {{true, 60'000}}}});
    bool inserted = false;
    wxTEST_DIALOG(
        {
            Press('T', wxMOD_CONTROL);
            EXPECT_TRUE(WaitFor([&] { return inserted; }));
        },
        ExpectDialog<TriggerDialog>([&](TriggerDialog& dialog) {
            dialog.m_trigger->m_time.Set(5 * 3'600'000);
            inserted = true;
            return wxID_OK;
        }));
    ASSERT_EQ(frame->m_triggers.size(), 3u);
    TriggerRTC* top = frame->m_triggers[0];
    ASSERT_EQ(top->m_time.Get(), 5u * 3'600'000);
    EXPECT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == top->m_timeText; }))
        << "the new trigger does not have the focus";

    // Its last control is the +; the next Tab goes to the trigger below.
    MoveFocusTo(top->m_addIntervalButton);
    Press(WXK_TAB);
    EXPECT_TRUE(WaitFor(
        [&] { return wxWindow::FindFocus() == frame->m_triggers[1]->m_deleteButton; }))
        << "Tab went past the trigger below";
}

// Tab into a trigger below the visible part of the column left the column
// unscrolled, the focus out of sight.
TEST_F(KeyboardTest, TabbingScrollsTheFocusedControlIntoView)
{
    Program program;
    for (uint32_t hour = 0; hour < 12; ++hour)
        program.push_back({hour * 3'600'000, 0xFE, {{true, 60'000}}});
    frame->Compose(program);
    Yield();
    wxWindow* column = frame->m_triggerColumn;
    const auto inView = [column](wxWindow* control) {
        const wxRect view(column->GetScreenPosition(), column->GetClientSize());
        const wxRect rect(control->GetScreenPosition(), control->GetSize());
        return view.Contains(rect);
    };
    // From the last control of each trigger to the first of the next.
    for (size_t i = 0; i + 1 < frame->m_triggers.size(); ++i) {
        MoveFocusTo(frame->m_triggers[i]->m_intervals[0]->m_deleteButton);
        Press(WXK_TAB);
        wxWindow* next = frame->m_triggers[i + 1]->m_deleteButton;
        ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == next; })) << "trigger " << i;
        EXPECT_TRUE(WaitFor([&] { return inView(next); })) << "trigger " << i + 1 << " out of view";
    }
}

// Opened, the program had the focus on the first trigger's x.
TEST_F(KeyboardTest, AnOpenedProgramStartsWithTheFocusInItsFirstStartTime)
{
    const std::string path = ScratchPath("week.tvl");
    std::ofstream(path, std::ios::binary) << FormatProgramFile(kSample);
    MoveFocusTo(frame->m_programButton);
    ASSERT_TRUE(frame->OpenFile(path));
    EXPECT_TRUE(
        WaitFor([&] { return wxWindow::FindFocus() == frame->m_triggers[0]->m_timeText; }));
    Press(WXK_SPACE);
    Yield();
    ASSERT_EQ(frame->m_triggers.size(), 1u) << "Space deleted the trigger";
    frame->m_triggers[0]->m_timeText->ChangeValue("01:00:00");
}

namespace {

// Enter reads a typed start time or length as Tab does, and the focus stays:
// the tidy text, the "*", or the same refusal.
TEST_F(KeyboardTest, EnterReadsATypedValueAndTheFocusStays)
{
    struct Case {
        const char* name;
        std::function<wxTextCtrl*()> text;
        const char* typed;
        const char* shown;
        const char* refusal;
    };
    const std::vector<Case> cases = {
        {"start time", [this] { return frame->m_triggers[0]->m_timeText; }, "7:30:00 pm",
         "19:30:00", "Invalid time"},
        {"length", [this] { return frame->m_triggers[0]->m_intervals[0]->m_durationText; },
         "12 min", "00:12:00", "Invalid interval"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame->Compose(kSample);
        frame->SetModified(false);
        wxTextCtrl* text = c.text();
        MoveFocusTo(text);
        ASSERT_NO_FATAL_FAILURE(TypeOver(text, c.typed));
        Press(WXK_RETURN);
        EXPECT_TRUE(WaitFor([&] { return text->GetValue() == c.shown; })) << text->GetValue();
        EXPECT_EQ(frame->GetTitle(), kModifiedTitle);
        EXPECT_EQ(wxWindow::FindFocus(), text);
        ASSERT_NO_FATAL_FAILURE(TypeRefused(text, WXK_RETURN, wxMOD_NONE, c.refusal));
        EXPECT_TRUE(FocusedWithAllSelected(text));
        EXPECT_EQ(text->GetValue(), c.shown);
    }
}

// The Insert dialog opens with the focus in its time, the value selected to
// be typed over; the days follow on Tab.
TEST_F(KeyboardTest, TheInsertDialogOpensInItsTimeWithTheValueSelected)
{
    auto* dialog =
        new TriggerDialog(frame, *frame->m_triggerColumn, wxID_ANY, "Tavlin - Insert Trigger",
                          wxDefaultPosition, wxSize(225, 135), wxDEFAULT_DIALOG_STYLE);
    dialog->Show();
    ASSERT_NO_FATAL_FAILURE(WaitUntilActive(*dialog));
    EXPECT_TRUE(FocusedWithAllSelected(dialog->m_trigger->m_timeText));
    dialog->Destroy();
}

// A new interval on a trigger low in a long column is scrolled into view
// and takes the focus in its length, selected, which is what is typed next.
TEST_F(KeyboardTest, ANewIntervalIsInViewWithTheFocusInItsLength)
{
    Program program;
    for (uint32_t hour = 0; hour < 12; ++hour)
        program.push_back({hour * 3'600'000, 0xFE, {{true, 60'000}, {false, 60'000}}});
    frame->Compose(program);
    TriggerRTC* last = frame->m_triggers.back();
    MoveFocusTo(last->m_addIntervalButton);
    Press(WXK_SPACE);
    ASSERT_TRUE(WaitFor([&] { return last->m_intervals.size() == 3; }));
    wxTextCtrl* length = last->m_intervals.back()->m_durationText;
    EXPECT_TRUE(FocusedWithAllSelected(length));
    const wxWindow* column = frame->m_triggerColumn;
    EXPECT_TRUE(WaitFor([&] {
        const wxRect shown(column->ScreenToClient(length->GetScreenPosition()), length->GetSize());
        return wxRect(column->GetClientSize()).Contains(shown);
    })) << "the new length is out of view";
}

}  // namespace
