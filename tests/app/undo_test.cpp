// Edit > Undo and Redo in a real main window: every kind of edit undone and
// redone, the "*" at the saved point, the redo steps a new change drops, Open
// and the bound of the history.
#include <fstream>
#include <functional>

#include <gtk/gtk.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include "editor/interval.h"
#include "editor/trigger_dialog.h"
#include "editor/trigger_rtc.h"
#include "file/path_prompt.h"
#include "file/program_file_writer.h"
#include "tests/support/gui_test.h"

namespace {

// Two triggers, the second with two intervals.
const Program kStart = {
    {3'600'000, 0xFE, {{true, 60'000}}},
    {7'200'000, 0x3E, {{false, 30'000}, {true, 90'000}}},
};

class UndoTest : public MainFrameTest {
protected:
    // The program as if just opened: saved, with nothing before it to undo.
    void StartWith(const Program& program)
    {
        // The order matters: the flag is reset after the program is in place, which makes this
        // program the saved one that the "*" is measured against.
        frame->Compose(program);
        frame->SetModified(false);
    }

    // Panels are looked up again for each use, since an edit, an undo or a redo may reorder or
    // replace them. A wrong index throws and so fails the test.
    TriggerRTC* TriggerAt(size_t index) const { return frame->m_triggers.at(index); }
    Interval* RowAt(size_t trigger, size_t row) const
    {
        return TriggerAt(trigger)->m_intervals.at(row);
    }

    // Moving the focus to the button is what takes the typed value in: ChangeValue itself sends no
    // event.
    void TypeAndLeave(wxTextCtrl* text, const wxString& typed)
    {
        MoveFocusTo(text);
        text->ChangeValue(typed);
        MoveFocusTo(frame->m_programButton);
    }

    // SetValue sends no event, so the click is made up by hand, with the new state in its integer
    // as a real one has. Day d is bit d + 1 of the mask: ticking day 6 turns 0x3E into 0xBE.
    void ClickDay(TriggerRTC* trigger, size_t day)
    {
        wxCheckBox* check = trigger->m_dayChecks[day];
        check->SetValue(!check->GetValue());
        wxCommandEvent click(wxEVT_CHECKBOX, check->GetId());
        click.SetEventObject(check);
        click.SetInt(check->GetValue());
        check->GetEventHandler()->ProcessEvent(click);
    }

    void Undo()
    {
        frame->SelectMenu(&MainFrame::OnUndo);
        Yield();
    }
    void Redo()
    {
        frame->SelectMenu(&MainFrame::OnRedo);
        Yield();
    }

    bool UndoEnabled() const { return frame->IsMenuEnabled(&MainFrame::OnUndo); }
    bool RedoEnabled() const { return frame->IsMenuEnabled(&MainFrame::OnRedo); }

    // What the window shows besides the program: the title and the gauge.
    void ExpectShown(const Program& program, bool modified, const std::string& what)
    {
        EXPECT_EQ(frame->GetProgram(), program) << what;
        EXPECT_EQ(frame->IsModified(), modified) << what;
        EXPECT_EQ(frame->GetTitle(), modified ? kModifiedTitle : kPlainTitle) << what;
        const int expectedGauge =
            program.empty() ? 0 : static_cast<int>(7 + 4 * program.size() + [&] {
                size_t rows = 0;
                for (const ProgramTrigger& trigger : program)
                    rows += trigger.intervals.size();
                return 2 * rows;
            }());
        EXPECT_EQ(frame->m_memoryGauge->GetValue(), expectedGauge) << what;
        // The panels show their values, not only hold them.
        for (size_t t = 0; t < program.size() && t < frame->m_triggers.size(); ++t) {
            TriggerRTC* panel = TriggerAt(t);
            EXPECT_EQ(panel->m_timeText->GetValue().utf8_string(), panel->m_time.Format()) << what;
            for (Interval* row : panel->m_intervals)
                EXPECT_EQ(row->m_stateButton->GetLabel(), row->m_state ? "ON" : "OFF") << what;
        }
    }
};

}  // namespace

TEST_F(UndoTest, EveryKindOfEditIsOneStepUndoneAndRedone)
{
    struct Case {
        const char* name;
        Program start;
        std::function<void()> edit;
        Program after;
        bool modifiedAfter;
        // Removing the last trigger leaves nothing to save: the empty
        // program becomes the saved one, and the undone one is not.
        bool modifiedUndone = false;
    };
    const std::vector<Case> cases = {
        {"trigger inserted, with clicks in the dialog",
         kStart,
         [this] {
             wxTEST_DIALOG(frame->SelectMenu(&MainFrame::OnInsertClockTrigger),
                           ExpectDialog<TriggerDialog>([this](TriggerDialog& dialog) {
                               dialog.Show();
                               ClickDay(dialog.m_trigger, 1);
                               ClickDay(dialog.m_trigger, 2);
                               TypeAndLeave(dialog.m_trigger->m_timeText, "1:30:00");
                               dialog.Hide();
                               return wxID_OK;
                           }));
         },
         {{3'600'000, 0xFE, {{true, 60'000}}},
          {5'400'000, 0xF2, {}},
          {7'200'000, 0x3E, {{false, 30'000}, {true, 90'000}}}},
         true},
        {"trigger deleted", kStart, [this] { Click(TriggerAt(0)->m_deleteButton); },
         {kStart[1]}, true},
        {"last trigger deleted", {kStart[0]}, [this] { Click(TriggerAt(0)->m_deleteButton); },
         {}, false, true},
        {"interval deleted", kStart, [this] { Click(RowAt(1, 0)->m_deleteButton); },
         {kStart[0], {7'200'000, 0x3E, {{true, 90'000}}}}, true},
        {"interval added", kStart, [this] { Click(TriggerAt(0)->m_addIntervalButton); },
         {{3'600'000, 0xFE, {{true, 60'000}, {false, 0}}}, kStart[1]}, true},
        {"start time that reorders", kStart,
         [this] { TypeAndLeave(TriggerAt(1)->m_timeText, "0:30:00"); },
         {{1'800'000, 0x3E, {{false, 30'000}, {true, 90'000}}}, kStart[0]}, true},
        {"start time equal to another's", kStart,
         [this] { TypeAndLeave(TriggerAt(0)->m_timeText, "2:00:00"); },
         {{7'200'000, 0xFE, {{true, 60'000}}}, kStart[1]}, true},
        {"length", kStart, [this] { TypeAndLeave(RowAt(1, 1)->m_durationText, "2 min"); },
         {kStart[0], {7'200'000, 0x3E, {{false, 30'000}, {true, 120'000}}}}, true},
        {"day ticked", kStart, [this] { ClickDay(TriggerAt(1), 6); },
         {kStart[0], {7'200'000, 0xBE, {{false, 30'000}, {true, 90'000}}}}, true},
        {"ON/OFF switched", kStart, [this] { Click(RowAt(1, 0)->m_stateButton); },
         {kStart[0], {7'200'000, 0x3E, {{true, 30'000}, {true, 90'000}}}}, true},
    };
    for (const Case& c : cases) {
        frame->ClearTriggers();
        StartWith(c.start);
        c.edit();
        Yield();
        ExpectShown(c.after, c.modifiedAfter, std::string(c.name) + ": edited");
        EXPECT_TRUE(UndoEnabled()) << c.name;
        EXPECT_FALSE(RedoEnabled()) << c.name;

        Undo();
        ExpectShown(c.start, c.modifiedUndone, std::string(c.name) + ": undone");
        EXPECT_TRUE(RedoEnabled()) << c.name;

        Redo();
        ExpectShown(c.after, c.modifiedAfter, std::string(c.name) + ": redone");
        EXPECT_FALSE(RedoEnabled()) << c.name;
    }
}

TEST_F(UndoTest, NothingToUndoAtStartAndTheItemsAreGreyed)
{
    EXPECT_FALSE(UndoEnabled());
    EXPECT_FALSE(RedoEnabled());
    // Chosen even though they are greyed: with an empty history both must leave the empty program
    // and the plain title alone.
    Undo();
    Redo();
    ExpectShown({}, false, "start");
}

TEST_F(UndoTest, UndoAndRedoSetTheStarAwayFromTheSavedPoint)
{
    struct Save {
        const char* name;
        MainFrame::CommandHandler save;
        const char* file;
    };
    // A file of its own for each, which no question asks to replace.
    const Save saves[] = {{"Save", &MainFrame::OnSave, "saved.tvl"},
                          {"Save As", &MainFrame::OnSaveAs, "saved-as.tvl"}};
    for (const auto& [name, save, file] : saves) {
        const std::string path = ScratchPath(file);
        const ProgramPathAsker previous = ReplaceProgramPathAsker(
            [&](wxWindow*, const wxString&, long) { return wxString(path); });
        frame->ClearTriggers();
        StartWith(kStart);
        Click(RowAt(0, 0)->m_stateButton);
        const Program saved = frame->GetProgram();
        frame->SelectMenu(save);
        ReplaceProgramPathAsker(previous);
        ExpectShown(saved, false, std::string(name) + ": saved");
        Click(RowAt(1, 1)->m_stateButton);
        const Program afterSave = frame->GetProgram();

        Undo();
        ExpectShown(saved, false, std::string(name) + ": undone to the saved program");
        Undo();
        ExpectShown(kStart, true, std::string(name) + ": undone past it");
        Redo();
        ExpectShown(saved, false, std::string(name) + ": redone to it");
        Redo();
        ExpectShown(afterSave, true, std::string(name) + ": redone past it");
    }
}

// The "*" follows the program, not the way it got there: switching a value
// back is the saved program again.
TEST_F(UndoTest, AnEditThatBringsBackTheSavedProgramClearsTheStar)
{
    StartWith(kStart);
    // One switch differs from the saved program and shows the "*"; the second brings the value
    // back to ON, and the "*" goes although two steps were made.
    Click(RowAt(0, 0)->m_stateButton);
    ExpectShown({{3'600'000, 0xFE, {{false, 60'000}}}, kStart[1]}, true, "switched");
    Click(RowAt(0, 0)->m_stateButton);
    ExpectShown(kStart, false, "switched back");
}

TEST_F(UndoTest, AChangeAfterUndoDropsTheRedoSteps)
{
    StartWith(kStart);
    Click(RowAt(0, 0)->m_stateButton);
    Click(RowAt(1, 0)->m_stateButton);
    // Two undos leave two steps to redo. The change that follows must drop both, not just the
    // nearer one.
    Undo();
    Undo();
    ASSERT_TRUE(RedoEnabled());
    Click(TriggerAt(0)->m_addIntervalButton);
    const Program changed = frame->GetProgram();
    EXPECT_FALSE(RedoEnabled());
    Redo();
    ExpectShown(changed, true, "redo after a change");
    // One undo reaches kStart, so the two dropped switches have left nothing behind in the
    // history.
    Undo();
    ExpectShown(kStart, false, "the change undone");
}

TEST_F(UndoTest, OpenClearsTheHistory)
{
    const std::string path = ScratchPath("week.tvl");
    {
        std::ofstream file(path, std::ios::binary);
        file << FormatProgramFile({kStart[1]});
    }
    StartWith(kStart);
    Click(RowAt(0, 0)->m_stateButton);
    frame->SetModified(false);
    const ProgramPathAsker previous =
        ReplaceProgramPathAsker([&](wxWindow*, const wxString&, long) { return wxString(path); });
    frame->SelectMenu(&MainFrame::OnOpen);
    ReplaceProgramPathAsker(previous);

    EXPECT_FALSE(UndoEnabled());
    EXPECT_FALSE(RedoEnabled());
    Undo();
    ExpectShown({kStart[1]}, false, "undo after open");
}

TEST_F(UndoTest, TheHistoryHoldsTheLastHundredSteps)
{
    StartWith(kStart);
    for (int i = 0; i < 120; ++i)
        Click(RowAt(0, 0)->m_stateButton);
    int undone = 0;
    // The limit of 200 ends the loop even if Undo stayed enabled, and the count below would then
    // fail the test.
    while (UndoEnabled() && undone < 200) {
        Undo();
        ++undone;
    }
    EXPECT_EQ(undone, 100);
    // 120 switches, of which the first 20 can no longer be undone: the
    // interval is where an even number of switches left it, which is the
    // saved program.
    ExpectShown(kStart, false, "oldest step");
}

// With the focus still in a text the user typed into, Undo takes the typed
// text as the last change and undoes that.
TEST_F(UndoTest, UndoCommitsAPendingEditAndUndoesIt)
{
    StartWith(kStart);
    Click(RowAt(0, 0)->m_stateButton);
    // One step is already in the history, so the test can tell the typed text undone from the
    // switch undone as well.
    const Program beforeTyping = frame->GetProgram();
    MoveFocusTo(RowAt(1, 1)->m_durationText);
    RowAt(1, 1)->m_durationText->ChangeValue("5 min");

    // One Undo does two things: it records the typed 5 minutes as a step and goes back over it.
    // The "*" stays, because the earlier switch still differs from the saved program.
    Undo();
    ExpectShown(beforeTyping, true, "typed text undone");
    // The typed value was kept as a step to redo, and comes back as 300,000 ms.
    Redo();
    ExpectShown({beforeTyping[0], {7'200'000, 0x3E, {{false, 30'000}, {true, 300'000}}}}, true,
                "typed text redone");
}

namespace {

wxString FocusedDescription()
{
    wxWindow* focused = wxWindow::FindFocus();
    auto* widget = focused ? static_cast<GtkWidget*>(focused->GetHandle()) : nullptr;
    const char* text = widget ? atk_object_get_description(gtk_widget_get_accessible(widget))
                              : nullptr;
    return text ? wxString::FromUTF8(text) : wxString();
}

}  // namespace

// Undo and Redo say what they took back or did again, and the bytes that
// changed with it, as the focused control's new description (read by
// screen readers that hear no announcements).
TEST_F(UndoTest, UndoAndRedoSayWhatTheyTookBackOrDidAgain)
{
    StartWith({{6 * 3'600'000, 0xFE, {{true, 60'000}}}, {7 * 3'600'000, 0xFE, {{true, 60'000}}}});
    MoveFocusTo(TriggerAt(1)->m_deleteButton);
    Click(TriggerAt(1)->m_deleteButton);
    Yield();
    ASSERT_EQ(frame->m_triggers.size(), 1u);
    // The focus went on to the other trigger's start time, which tells the
    // bytes after its own description.
    EXPECT_TRUE(WaitFor([] {
        return FocusedDescription() == "Start time, e.g. 07:30:00 or 7:30:00 pm. 13 of 127 bytes.";
    }))
        << "described as '" << FocusedDescription() << "'";
    frame->SelectMenu(&MainFrame::OnUndo);
    EXPECT_TRUE(WaitFor([] {
        return FocusedDescription() == "Undo: delete trigger 07:00:00. 19 of 127 bytes.";
    })) << "described as '" << FocusedDescription() << "'";
    frame->SelectMenu(&MainFrame::OnRedo);
    EXPECT_TRUE(WaitFor([] {
        return FocusedDescription() == "Redo: delete trigger 07:00:00. 13 of 127 bytes.";
    })) << "described as '" << FocusedDescription() << "'";
}

// A step that moves a trigger to another place takes the focus with it: the
// same control of the same trigger has it after Undo and after Redo.
TEST_F(UndoTest, TheFocusStaysWithItsTriggerWhenAStepMovesIt)
{
    StartWith({{6 * 3'600'000, 0xFE, {{true, 60'000}}}, {7 * 3'600'000, 0xFE, {{true, 60'000}}}});
    TypeAndLeave(TriggerAt(1)->m_timeText, "05:00:00");
    ASSERT_EQ(TriggerAt(0)->m_timeText->GetValue(), "05:00:00");
    MoveFocusTo(TriggerAt(0)->m_dayChecks[2]);
    frame->SelectMenu(&MainFrame::OnUndo);
    ASSERT_EQ(TriggerAt(1)->m_timeText->GetValue(), "07:00:00");
    EXPECT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == TriggerAt(1)->m_dayChecks[2]; }))
        << "the focus stayed in the panel that now shows 06:00:00";
    frame->SelectMenu(&MainFrame::OnRedo);
    ASSERT_EQ(TriggerAt(0)->m_timeText->GetValue(), "05:00:00");
    EXPECT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == TriggerAt(0)->m_dayChecks[2]; }));
}
