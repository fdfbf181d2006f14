// Edit > Duplicate Trigger: a copy of the trigger the user is on, inserted
// like a new one, one step of the undo history.
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include "editor/interval.h"
#include "editor/trigger_rtc.h"
#include "tests/support/gui_test.h"

namespace {

// Works the command through the frame's menu handler, so the tests cover the focus, the undo
// history and the menu's enabled state together.
class DuplicateTriggerTest : public MainFrameTest {
protected:
    void Duplicate() { frame->SelectMenu(&MainFrame::OnDuplicateTrigger); }

    bool DuplicateEnabled() const { return frame->IsMenuEnabled(&MainFrame::OnDuplicateTrigger); }

    // The modified mark is cleared after the program is set, so that a mark found later comes from
    // the step under test.
    void Open(const Program& program)
    {
        frame->SetProgram(program);
        frame->SetModified(false);
        Yield();
    }

    // The last two triggers share the start time 7,200,000 ms, which makes "after the original"
    // and "after all of that time" different places. Days and intervals differ in all three, so a
    // copy of the wrong one shows.
    const Program kThree = {
        {3'600'000, 0x82, {{true, 90'000}, {false, 5'000}}},
        {7'200'000, 0x14, {{false, 1'000}}},
        {7'200'000, 0xFE, {{true, 2'000}, {true, 3'000}, {false, 4'000}}},
    };
};

}  // namespace

TEST_F(DuplicateTriggerTest, CopiesTheFocusedTriggerAfterItsOriginal)
{
    struct Case {
        const char* name;
        size_t focusedTrigger;
        size_t copyAt;
    };
    // A copy has its original's start time and goes after every trigger of
    // that time, as a new trigger would.
    const std::vector<Case> cases = {
        {"the first", 0, 1},
        {"the middle one, before another of its time", 1, 3},
        {"the last", 2, 3},
    };
    // `copyAt` is the index after the insertion. Duplicating index 1 gives the originals 0, 1, 2
    // and then the copy at 3; the original keeps its index, since the copy lands behind it.
    for (const Case& c : cases) {
        Open(kThree);
        // A day box rather than the start time, so that the focus found in the copy's start time
        // below must have been moved there.
        MoveFocusTo(frame->m_triggers[c.focusedTrigger]->m_dayChecks[3]);
        Duplicate();
        Program expected = kThree;
        expected.insert(expected.begin() + static_cast<long>(c.copyAt),
                        kThree[c.focusedTrigger]);
        EXPECT_EQ(frame->GetProgram(), expected) << c.name;
        EXPECT_TRUE(frame->IsModified()) << c.name;
        EXPECT_TRUE(frame->GetTitle().StartsWith("*")) << c.name;
        // The user goes on in the copy.
        EXPECT_EQ(wxWindow::FindFocus(), frame->m_triggers[c.copyAt]->m_timeText) << c.name;
        ASSERT_EQ(frame->m_triggers[c.copyAt]->m_intervals.size(),
                  kThree[c.focusedTrigger].intervals.size());
        // The copy must have controls of its own, not be the same trigger listed twice.
        EXPECT_NE(frame->m_triggers[c.copyAt], frame->m_triggers[c.focusedTrigger]);

        frame->SelectMenu(&MainFrame::OnUndo);
        EXPECT_EQ(frame->GetProgram(), kThree) << c.name << ": undone";
        EXPECT_FALSE(frame->IsModified()) << c.name << ": undone";
        frame->SelectMenu(&MainFrame::OnRedo);
        EXPECT_EQ(frame->GetProgram(), expected) << c.name << ": redone";
    }
}

TEST_F(DuplicateTriggerTest, TheLastTriggerFocusedWhenTheFocusIsElsewhere)
{
    Open(kThree);
    MoveFocusTo(frame->m_triggers[2]->m_dayChecks[0]);
    // The focus leaves the triggers, yet the one at index 2 must still be the one duplicated.
    MoveFocusTo(frame->m_programButton);
    Duplicate();
    Program expected = kThree;
    expected.push_back(kThree[2]);
    EXPECT_EQ(frame->GetProgram(), expected);
}

TEST_F(DuplicateTriggerTest, ACopyTakesTheValueStillBeingTyped)
{
    Open(kThree);
    wxTextCtrl* length = frame->m_triggers[1]->m_intervals[0]->m_durationText;
    MoveFocusTo(length);
    // ChangeValue sends no text event, so the editor is not told of "45 s" and Duplicate itself
    // has to get it read.
    length->ChangeValue("45 s");
    // From the keyboard: the text keeps the focus.
    Duplicate();
    ASSERT_EQ(frame->m_triggers.size(), 4u);
    // Both must hold 45,000 ms: the typed value goes into the original as well as the copy, which
    // lands at index 3 behind the other trigger of that time.
    EXPECT_EQ(frame->m_triggers[1]->m_intervals[0]->m_time.Get(), 45'000u);
    EXPECT_EQ(frame->m_triggers[3]->m_intervals[0]->m_time.Get(), 45'000u);
}

TEST_F(DuplicateTriggerTest, GreyedWithoutTriggers)
{
    EXPECT_FALSE(DuplicateEnabled());
    // Selected with nothing to copy, the command must neither add a trigger nor mark the program
    // modified.
    Duplicate();
    EXPECT_TRUE(frame->m_triggers.empty());
    EXPECT_FALSE(frame->IsModified());

    Open(kThree);
    EXPECT_TRUE(DuplicateEnabled());
    // The front trigger is looked up afresh in each round because the one before it is gone; three
    // rounds empty kThree.
    for (int i = 0; i < 3; ++i) {
        Click(frame->m_triggers.front()->m_deleteButton);
        Yield();
    }
    EXPECT_FALSE(DuplicateEnabled());
    // One undo is enough: a single trigger back in the program enables the item again.
    frame->SelectMenu(&MainFrame::OnUndo);
    EXPECT_TRUE(DuplicateEnabled());
}
