// Values the timer cannot take, marked on the controls that hold them as soon
// as they are taken in, by every way a value arrives: typed and left, Insert,
// Open, Undo and Redo; and Program taking the user to the first of them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <set>

#include <gtk/gtk.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/scrolwin.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "editor/interval.h"
#include "editor/trigger_dialog.h"
#include "editor/trigger_rtc.h"
#include "tests/support/gui_test.h"

namespace {

// These sentences are compared word for word with the start of tooltips, with accessible
// descriptions and, except for kNoDay, with the message box that Program shows, so a change of
// wording in the editor has to be made here too.
const char kNoInterval[] = "Every trigger must have at least 1 interval.";
// 09:06:08 is 32,768 seconds. The limit itself is excluded: 09:06:07, or 32,767 seconds, serves
// below as a length that clears the mark.
const char kTooLong[] = "Every interval must be shorter than 09:06:08. Unable to program.";
// The day's end is 86,400,000 ms and is excluded as well: 23:59:59 clears the mark, while 24:30:00
// sets it.
const char kTooLate[] = "Every trigger must start before 24:00:00. Unable to program.";
const char kNoDay[] = "This trigger has no day ticked, so it never starts.";

using Mark = std::pair<wxWindow*, wxString>;

// Reads what a screen reader would be told, from the ATK object behind the GTK widget. A null at
// any step gives an empty string, so a control without a description compares equal to one without
// a tooltip. The widget keeps ownership of the accessible object and its text, so nothing is
// released here.
wxString AccessibleDescription(wxWindow* control)
{
    auto* widget = static_cast<GtkWidget*>(control->GetHandle());
    AtkObject* accessible = widget ? gtk_widget_get_accessible(widget) : nullptr;
    const char* text = accessible ? atk_object_get_description(accessible) : nullptr;
    return text ? wxString::FromUTF8(text) : wxString();
}

// A mark is a pair of control and sentence, and tests compare whole sets of them. A missing mark,
// a mark on the wrong control, a wrong sentence and an extra mark therefore all fail the same
// comparison.
class ProblemMarksTest : public MainFrameTest {
protected:
    // Every control of the column that shows a mark, with its sentence. A
    // mark is the error colour, the sentence first in the tooltip and the
    // sentence as the accessible description. An unmarked control is
    // described by its tooltip alone.
    std::set<Mark> Marks() const
    {
        // A change the user made is told as the focused control's
        // description until the focus leaves it: the focus goes elsewhere,
        // and the controls are read once each has its own again.
        MoveFocusTo(frame->m_programButton);
        // The result of the wait is not checked: if the descriptions do not settle in time, the
        // expectations in the second pass fail and print the tooltip concerned.
        WaitFor([&] {
            bool own = true;
            ForEachMarkable([&own](wxWindow* control) {
                const wxString description = AccessibleDescription(control);
                // Every string starts with the empty one, so a marked control must also be shown
                // to have a description. An unmarked one may have none, as long as its tooltip is
                // empty too.
                own = own && (control->UseForegroundColour()
                                  ? !description.empty() &&
                                        control->GetToolTipText().StartsWith(description)
                                  : description == control->GetToolTipText());
            });
            return own;
        });
        std::set<Mark> marks;
        auto look = [&marks](wxWindow* control) {
            const wxString description = AccessibleDescription(control);
            const wxString toolTip = control->GetToolTipText();
            // True only when the control was given a foreground colour of its own, which is how a
            // marked control is told from one in the theme's colour.
            if (!control->UseForegroundColour()) {
                EXPECT_EQ(description, toolTip);
                return;
            }
            EXPECT_FALSE(description.empty()) << toolTip;
            EXPECT_TRUE(toolTip.StartsWith(description)) << toolTip;
            // For a tooltip of the no-day sentence, a line break and "Sunday", the description is
            // the sentence alone, and that is what goes into the set.
            marks.insert({control, description});
        };
        ForEachMarkable(look);
        return marks;
    }

    // Reads the triggers and rows afresh on each call, since an edit or Undo may have changed
    // them. A control that gains marks in the editor has to be added here, or Marks() will neither
    // report its mark nor notice one that stays too long.
    void ForEachMarkable(const std::function<void(wxWindow*)>& look) const
    {
        for (TriggerRTC* trigger : frame->m_triggers) {
            look(trigger->m_titleLabel);
            look(trigger->m_addIntervalButton);
            look(trigger->m_timeText);
            for (wxWindow* day : trigger->m_dayLetters)
                look(day);
            for (wxWindow* day : trigger->m_dayChecks)
                look(day);
            for (Interval* row : trigger->m_intervals) {
                look(row->m_stateButton);
                look(row->m_durationText);
            }
        }
    }

    // The same problem is marked twice: on the trigger's title and on the button that mends it.
    static std::set<Mark> NoInterval(TriggerRTC* trigger)
    {
        return {{trigger->m_titleLabel, kNoInterval}, {trigger->m_addIntervalButton, kNoInterval}};
    }

    // The letters above the days and the checkboxes themselves.
    static std::set<Mark> NoDay(TriggerRTC* trigger)
    {
        std::set<Mark> marks;
        for (wxWindow* day : trigger->m_dayLetters)
            marks.insert({day, kNoDay});
        for (wxWindow* day : trigger->m_dayChecks)
            marks.insert({day, kNoDay});
        return marks;
    }

    // Ticks or unticks the day as a click on its checkbox does.
    static void SetDay(TriggerRTC* trigger, size_t day, bool ticked)
    {
        wxCheckBox* check = trigger->m_dayChecks.at(day);
        // SetValue changes the tick without sending an event, so the click event is built by hand
        // and carries the new state. ProcessEvent runs the handlers before it returns, so the edit
        // has been handled when SetDay ends.
        check->SetValue(ticked);
        wxCommandEvent click(wxEVT_CHECKBOX, check->GetId());
        click.SetEventObject(check);
        click.SetInt(ticked ? 1 : 0);
        check->GetEventHandler()->ProcessEvent(click);
    }

    // Sends one click per day, so the trigger passes through several edits and only the last of
    // them leaves it without a day.
    static void UntickEveryDay(TriggerRTC* trigger)
    {
        for (size_t day = 0; day < kDaysInWeek; ++day)
            SetDay(trigger, day, false);
    }

    void TypeAndLeave(wxTextCtrl* text, const wxString& typed)
    {
        // The text must have the focus before it can lose it: ChangeValue sends no text event, and
        // it is the move to the Program button that makes the editor take the typed value in.
        MoveFocusTo(text);
        text->ChangeValue(typed);
        MoveFocusTo(frame->m_programButton);
        // A mark that came or went was told as the text's description for a
        // moment; the text then has its own again.
        EXPECT_TRUE(WaitFor([&] {
            // Holds for a marked text, whose description is the first part of its tooltip, and for
            // an unmarked one, whose description is the whole tooltip. The check for an empty
            // description is needed because StartsWith accepts an empty string.
            const wxString description = AccessibleDescription(text);
            return !description.empty() && text->GetToolTipText().StartsWith(description);
        })) << "the text keeps the description '" << AccessibleDescription(text) << "'";
    }

    // Looks the panel up by its place in the column at the moment of the call. The column is kept
    // in order of start time, so an index means the place after sorting, not the order of
    // insertion or of a file. An index out of range throws instead of reading past the end.
    TriggerRTC* Trigger(size_t i) const { return frame->m_triggers.at(i); }
    wxTextCtrl* Length(size_t trigger, size_t row) const
    {
        return Trigger(trigger)->m_intervals.at(row)->m_durationText;
    }
};

}  // namespace

TEST_F(ProblemMarksTest, MarksFollowEveryWayAValueArrives)
{
    // The expected marks are a function and not a ready set because they hold pointers to
    // controls, which do not exist until the case's program has been composed and edited.
    struct Case {
        const char* name;
        Program start;
        std::function<void()> edit;
        std::function<std::set<Mark>()> marked;
        std::function<void()> mend;
    };
    // One trigger at 01:00:00 with bits 1 to 7 set for its days and one interval of a minute:
    // nothing in it is marked, so each mark seen later comes from the case's edit.
    const Program one = {{3'600'000, 0xFE, {{true, 60'000}}}};
    const std::string file = ScratchPath("problems.tvl");
    // One trigger without intervals, one that starts after the day's end
    // with an interval of 49 days, and between them one whose days value
    // holds only bit 0, which is no day.
    std::ofstream(file, std::ios::binary)
        << "<TavlinTimer version=\"100\" device=\"20637\">\r\n"
           "\t<Trigger output=\"0\" type=\"rtc\" days=\"62\" ms=\"4294967295\">\r\n"
           "\t\t<Interval state=\"1\" ms=\"4294967295\"/>\r\n"
           "\t\t<Interval state=\"0\" ms=\"1000\"/>\r\n"
           "\t</Trigger>\r\n"
           "\t<Trigger output=\"0\" type=\"rtc\" days=\"62\" ms=\"0\">\r\n"
           "\t</Trigger>\r\n"
           "\t<Trigger output=\"0\" type=\"rtc\" days=\"1\" ms=\"66600000\">\r\n"
           "\t\t<Interval state=\"1\" ms=\"3600000\"/>\r\n"
           "\t</Trigger>\r\n"
           "</TavlinTimer>\r\n";

    const std::vector<Case> cases = {
        {"a length typed and left", one,
         [&] { TypeAndLeave(Length(0, 0), "10:00:00"); },
         [&] { return std::set<Mark>{{Length(0, 0), kTooLong}}; },
         [&] { TypeAndLeave(Length(0, 0), "09:06:07"); }},
        {"a start time typed and left", one,
         [&] { TypeAndLeave(Trigger(0)->m_timeText, "23:90:00"); },
         [&] { return std::set<Mark>{{Trigger(0)->m_timeText, kTooLate}}; },
         [&] { TypeAndLeave(Trigger(0)->m_timeText, "23:59:59"); }},
        {"the last interval deleted", one,
         [&] { Click(Trigger(0)->m_intervals[0]->m_deleteButton); },
         [&] { return NoInterval(Trigger(0)); },
         [&] { Click(Trigger(0)->m_addIntervalButton); }},
        {"Insert", one,
         [&] {
             // The hook runs the lambda in place of the user while the dialog is up, and its
             // return value is the dialog's answer. The panel edited here belongs to the dialog;
             // the trigger checked afterwards is the one in the main window.
             wxTEST_DIALOG(frame->SelectMenu(&MainFrame::OnInsertClockTrigger),
                           ExpectDialog<TriggerDialog>([](TriggerDialog& dialog) {
                               TriggerRTC* panel = dialog.m_trigger;
                               panel->m_timeText->ChangeValue("23:90:00");
                               // No focus moves inside the dialog, so the value is taken in by a
                               // direct call.
                               panel->m_timeText->Commit();
                               UntickEveryDay(panel);
                               // Marked in the dialog already.
                               EXPECT_EQ(panel->m_dayChecks[0]->GetToolTipText(),
                                         wxString(kNoDay) + "\nSunday");
                               return wxID_OK;
                           }));
         },
         [&] {
             // The new trigger starts at 24:30:00 and sorts behind the one at 01:00:00, hence
             // index 1. It has all three problems of a trigger at once.
             std::set<Mark> marks = NoInterval(Trigger(1));
             marks.insert({Trigger(1)->m_timeText, kTooLate});
             const std::set<Mark> noDay = NoDay(Trigger(1));
             marks.insert(noDay.begin(), noDay.end());
             return marks;
         },
         [&] {
             SetDay(Trigger(1), 1, true);
             Click(Trigger(1)->m_addIntervalButton);
             // 12:00:00 still sorts after 01:00:00, so index 1 means the same trigger before and
             // after this edit.
             TypeAndLeave(Trigger(1)->m_timeText, "12:00:00");
         }},
        {"Open", {},
         [&] { ASSERT_TRUE(frame->OpenFile(file)); },
         [&] {
             // Sorted by start time, the file's second trigger (0 ms) comes first, its third
             // (66,600,000 ms, or 18:30:00) second and its first last. The last one's second
             // interval, of one second, is within the limit and gets no mark.
             std::set<Mark> marks = NoInterval(Trigger(0));
             marks.insert({Trigger(2)->m_timeText, kTooLate});
             marks.insert({Length(2, 0), kTooLong});
             const std::set<Mark> noDay = NoDay(Trigger(1));
             marks.insert(noDay.begin(), noDay.end());
             return marks;
         },
         [&] {
             SetDay(Trigger(1), 6, true);
             Click(Trigger(0)->m_addIntervalButton);
             TypeAndLeave(Length(2, 0), "1:00:00");
             // 20:00:00 is still later than 18:30:00, so the trigger keeps its place at index 2.
             TypeAndLeave(Trigger(2)->m_timeText, "20:00:00");
         }},
        {"Undo of a mended value", one,
         [&] {
             // Two lengths are typed so that one Undo goes back to the bad one, and Redo brings
             // the good one again.
             TypeAndLeave(Length(0, 0), "10:00:00");
             TypeAndLeave(Length(0, 0), "1:00:00");
             frame->SelectMenu(&MainFrame::OnUndo);
         },
         [&] { return std::set<Mark>{{Length(0, 0), kTooLong}}; },
         [&] { frame->SelectMenu(&MainFrame::OnRedo); }},
        {"every day unticked", one,
         [&] { UntickEveryDay(Trigger(0)); },
         [&] { return NoDay(Trigger(0)); },
         [&] { SetDay(Trigger(0), 3, true); }},
        {"Undo back to a trigger without a day", one,
         [&] {
             // The undone step is the single tick of day 0, which leaves the trigger with no day
             // as it was just before.
             UntickEveryDay(Trigger(0));
             SetDay(Trigger(0), 0, true);
             frame->SelectMenu(&MainFrame::OnUndo);
         },
         [&] { return NoDay(Trigger(0)); },
         [&] { frame->SelectMenu(&MainFrame::OnRedo); }},
        {"Undo back to a trigger without intervals", one,
         [&] {
             Click(Trigger(0)->m_intervals[0]->m_deleteButton);
             Yield();
             Click(Trigger(0)->m_addIntervalButton);
             frame->SelectMenu(&MainFrame::OnUndo);
         },
         [&] { return NoInterval(Trigger(0)); },
         [&] { frame->SelectMenu(&MainFrame::OnRedo); }},
        {"Undo of a deleted interval", one,
         [&] {
             // The first Undo brings the row back with its bad length. The mend is a second Undo,
             // which takes back the typing itself and returns to one minute.
             TypeAndLeave(Length(0, 0), "10:00:00");
             Click(Trigger(0)->m_intervals[0]->m_deleteButton);
             Yield();
             frame->SelectMenu(&MainFrame::OnUndo);
         },
         [&] { return std::set<Mark>{{Length(0, 0), kTooLong}}; },
         [&] { frame->SelectMenu(&MainFrame::OnUndo); }},
    };
    // A start typed past 23 hours is read as the hour of the day, but
    // minutes and seconds add up: "23:90:00" is 24:30:00.
    for (const Case& c : cases) {
        frame->Compose(c.start);
        Yield();
        // Shows that composing a new program left no mark from the case before; without this check
        // an old mark could pass for the result of the edit.
        ASSERT_TRUE(Marks().empty()) << c.name << ": before";
        c.edit();
        Yield();
        EXPECT_EQ(Marks(), c.marked()) << c.name;
        c.mend();
        Yield();
        EXPECT_TRUE(Marks().empty()) << c.name << ": mended";
    }
}

TEST_F(ProblemMarksTest, AMarkTellsWhatTheControlIsForAfterTheProblem)
{
    // 40,000,000 ms is 11:06:40, past the limit of 09:06:08. Mending it must remove the sentence
    // and its line break, leaving the tooltip, the description and the colour as on a control that
    // was never marked.
    frame->Compose({{0, 0xFE, {{true, 40'000'000}}}});
    EXPECT_EQ(Length(0, 0)->GetToolTipText(),
              wxString(kTooLong) + "\nLength, e.g. 90 s, 1.5 min or 1:30:00");
    TypeAndLeave(Length(0, 0), "1:00:00");
    EXPECT_EQ(Length(0, 0)->GetToolTipText(), "Length, e.g. 90 s, 1.5 min or 1:30:00");
    EXPECT_EQ(AccessibleDescription(Length(0, 0)), "Length, e.g. 90 s, 1.5 min or 1:30:00");
    EXPECT_FALSE(Length(0, 0)->UseForegroundColour());
}

TEST_F(ProblemMarksTest, ProgramTakesTheUserToTheFirstValueAtFault)
{
    struct Case {
        const char* name;
        std::function<void(Program&)> spoil;
        const char* message;
        std::function<wxWindow*()> focused;
    };
    // The triggers start a minute apart, so program index and column index agree until a start is
    // changed. A trigger without intervals has two marked controls, and the focus goes to the
    // button, which can mend it.
    const std::vector<Case> cases = {
        {"a long interval far down",
         [](Program& p) { p[16].intervals[0].durationMs = 40'000'000; }, kTooLong,
         [&] { return Length(16, 0); }},
        {"a late start after a long interval",
         [](Program& p) {
             // 90,000,000 ms is 25:00:00, which moves this trigger to the end of the column.
             // Trigger 17 stays where it is and comes first, so its long interval is the problem
             // reported, though two are present.
             p[18].startMs = 90'000'000;
             p[17].intervals[0].durationMs = 40'000'000;
         },
         kTooLong, [&] { return Length(17, 0); }},
        {"a late start", [](Program& p) { p[19].startMs = 90'000'000; }, kTooLate,
         [&] { return Trigger(19)->m_timeText; }},
        {"a trigger without intervals", [](Program& p) { p[15].intervals.clear(); }, kNoInterval,
         [&] { return Trigger(15)->m_addIntervalButton; }},
    };
    for (const Case& c : cases) {
        Program program;
        for (uint32_t i = 0; i < 20; ++i)
            program.push_back({i * 60'000, 0xFE, {{true, 1000}}});
        c.spoil(program);
        frame->Compose(program);
        // From the top of the column, with the focus on the button, the control at fault can only
        // be focused and in view at the end if Program took the user there.
        frame->m_triggerColumn->Scroll(0, 0);
        MoveFocusTo(frame->m_programButton);
        wxTEST_DIALOG(Click(frame->m_programButton),
                      ExpectMessage(c.message, "Tavlin - Programming error", wxICON_HAND));
        wxWindow* control = c.focused();
        // The focus may arrive a little after the message box closes, so it is waited for. The
        // position is read after that, once pending events have run.
        EXPECT_TRUE(WaitFor([control] { return wxWindow::FindFocus() == control; })) << c.name;
        Yield();
        const wxRect column = frame->m_triggerColumn->GetScreenRect();
        // Both rectangles are in screen coordinates, and Contains asks for the whole control, so
        // one that is partly scrolled out of view fails.
        EXPECT_TRUE(column.Contains(control->GetScreenRect())) << c.name;
    }
}

TEST_F(ProblemMarksTest, TheGaugeSaysHowFarTheProgramIsOverTheMemory)
{
    wxStaticText* line = frame->m_memoryOverLabel;
    // n triggers of one interval: 7 + 6n bytes; one more interval adds 2.
    auto triggers = [](uint32_t n, size_t extraIntervals) {
        Program program;
        for (uint32_t i = 0; i < n; ++i)
            program.push_back({i * 1000, 0xFE, {{true, 1000}}});
        // Keeps the first interval and pads the last trigger with extra ones of a second. It needs
        // n to be at least 1, as back() of an empty program is undefined.
        program.back().intervals.resize(1 + extraIntervals, {false, 1000});
        return program;
    };
    frame->Compose(triggers(20, 0));  // 127 bytes
    // 7 + 6 * 20 is exactly 127: a program that just fills the memory is not over it.
    EXPECT_FALSE(line->IsShown());

    // Each edit path that changes the length: the add-interval button, Undo,
    // Redo, the delete button.
    Click(Trigger(19)->m_addIntervalButton);  // 129 bytes
    EXPECT_TRUE(line->IsShown());
    EXPECT_EQ(line->GetLabel(), "2 bytes over the device's 127");
    EXPECT_TRUE(line->UseForegroundColour());
    EXPECT_GT(line->GetSize().y, 0);
    frame->SelectMenu(&MainFrame::OnUndo);
    EXPECT_FALSE(line->IsShown());
    frame->SelectMenu(&MainFrame::OnRedo);
    EXPECT_EQ(line->GetLabel(), "2 bytes over the device's 127");
    frame->Compose(triggers(30, 3));  // 7 + 180 + 6 = 193 bytes
    EXPECT_EQ(line->GetLabel(), "66 bytes over the device's 127");
    // Of the last trigger's four intervals the final one goes: 193 - 2 = 191 bytes, which is 64
    // over.
    Click(Trigger(29)->m_intervals[3]->m_deleteButton);
    Yield();
    EXPECT_EQ(line->GetLabel(), "64 bytes over the device's 127");
    frame->Compose({});
    EXPECT_FALSE(line->IsShown());
}

// A marked text reads against its background at 4.5:1 or more (the
// contrast of luminance asked of text), in the light theme and, where the
// test command sets one (GTK_THEME), in dark and high-contrast ones.
TEST_F(ProblemMarksTest, AMarkReadsOnItsBackgroundInEveryTheme)
{
    // A length of 10 hours marks a length text; the latest start a uint32_t can hold, on a trigger
    // without intervals, marks a time text, a title and an add button.
    frame->Compose({{6 * 3'600'000, 0xFE, {{true, 36'000'000}}}, {UINT32_MAX, 0xFE, {}}});
    // Weighs the channels after undoing the sRGB curve. The weights add up to 1, so black gives 0
    // and white 1.
    const auto luminance = [](const wxColour& colour) {
        const auto linear = [](unsigned char channel) {
            const double c = channel / 255.0;
            return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(colour.Red()) + 0.7152 * linear(colour.Green()) +
               0.0722 * linear(colour.Blue());
    };
    const std::set<Mark> marks = Marks();
    // With no marks the loop below would pass without checking a single colour.
    ASSERT_FALSE(marks.empty());
    for (const Mark& mark : marks) {
        const double text = luminance(mark.first->GetForegroundColour());
        const double background = luminance(mark.first->GetBackgroundColour());
        // The lighter of the two goes on top, so the ratio is the same for dark text on light and
        // light text on dark: from 1 for equal colours to 1.05 / 0.05 = 21 for black and white.
        const double contrast =
            (std::max(text, background) + 0.05) / (std::min(text, background) + 0.05);
        EXPECT_GE(contrast, 4.5) << mark.first->GetClassInfo()->GetClassName() << " "
                                 << mark.first->GetForegroundColour().GetAsString(wxC2S_HTML_SYNTAX)
                                 << " on "
                                 << mark.first->GetBackgroundColour().GetAsString(wxC2S_HTML_SYNTAX);
    }
}
