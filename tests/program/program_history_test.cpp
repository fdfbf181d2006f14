// The undo history: steps, their bound, the redo steps a change drops, and
// the saved point.
#include <gtest/gtest.h>

#include "program/program_history.h"

namespace {

// A program told apart from the others by its one trigger's start time.
Program ProgramNumber(uint32_t n)
{
    // Each program has one trigger on the same days with one 90-second ON interval, so only the
    // start differs: number 3 starts at 3000 ms. Number 0 starts at 0 but still holds a trigger,
    // so it is not equal to the empty Program().
    return {{n * 1000, 0xFE, {{true, 90'000}}}};
}

}  // namespace

TEST(ProgramHistoryTest, StartsEmptySavedWithNothingToUndoOrRedo)
{
    ProgramHistory history;
    EXPECT_EQ(history.Current(), Program());
    EXPECT_TRUE(history.IsAtSavedPoint());
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
}

TEST(ProgramHistoryTest, UndoAndRedoWalkTheRecordedPrograms)
{
    ProgramHistory history;
    // Reset makes program 0 the ground the history stands on, not a step. That is why the three
    // records below allow exactly three undos and the last one lands on program 0.
    history.Reset(ProgramNumber(0), true);
    for (uint32_t n = 1; n <= 3; ++n)
        EXPECT_TRUE(history.Record(ProgramNumber(n)));

    EXPECT_EQ(history.Undo(), ProgramNumber(2));
    EXPECT_EQ(history.Undo(), ProgramNumber(1));
    EXPECT_EQ(history.Undo(), ProgramNumber(0));
    EXPECT_FALSE(history.CanUndo());
    EXPECT_TRUE(history.CanRedo());
    EXPECT_EQ(history.Redo(), ProgramNumber(1));
    EXPECT_EQ(history.Redo(), ProgramNumber(2));
    EXPECT_EQ(history.Redo(), ProgramNumber(3));
    EXPECT_FALSE(history.CanRedo());
    EXPECT_TRUE(history.CanUndo());
}

TEST(ProgramHistoryTest, AChangeAfterUndoDropsTheRedoSteps)
{
    ProgramHistory history;
    // No Reset here, so the empty program is the starting point and the history runs empty, 1, 2
    // before the undo.
    history.Record(ProgramNumber(1));
    history.Record(ProgramNumber(2));
    history.Undo();
    EXPECT_TRUE(history.Record(ProgramNumber(7)));
    EXPECT_FALSE(history.CanRedo());
    // Program 7 took the place of 2 after program 1, so one undo must give 1 and the redo must
    // give 7.
    EXPECT_EQ(history.Undo(), ProgramNumber(1));
    EXPECT_EQ(history.Redo(), ProgramNumber(7));
}

TEST(ProgramHistoryTest, AnUnchangedProgramIsNoStep)
{
    ProgramHistory history;
    history.Record(ProgramNumber(1));
    history.Record(ProgramNumber(2));
    history.Undo();
    // The comparison is with the current program, which is 1 after the undo, not with 2, the last
    // one recorded.
    EXPECT_FALSE(history.Record(ProgramNumber(1)));
    // Redo is still there: nothing changed.
    EXPECT_TRUE(history.CanRedo());
    EXPECT_EQ(history.Redo(), ProgramNumber(2));
}

TEST(ProgramHistoryTest, TheSavedPointIsWhereverSaveLeftIt)
{
    ProgramHistory history;
    history.Record(ProgramNumber(1));
    EXPECT_FALSE(history.IsAtSavedPoint());
    history.MarkSaved();
    history.Record(ProgramNumber(2));
    EXPECT_FALSE(history.IsAtSavedPoint());
    history.Undo();
    EXPECT_TRUE(history.IsAtSavedPoint());
    history.Undo();
    EXPECT_FALSE(history.IsAtSavedPoint());
    history.Redo();
    EXPECT_TRUE(history.IsAtSavedPoint());
}

TEST(ProgramHistoryTest, ASavedPointThatRedoCouldReachIsLostByAChange)
{
    ProgramHistory history;
    history.Record(ProgramNumber(1));
    history.MarkSaved();
    history.Undo();
    // Program 5 replaces program 1, the saved one. What remains is empty and 5, and neither equals
    // the saved program, whichever way the history is walked.
    history.Record(ProgramNumber(5));
    history.Undo();
    EXPECT_FALSE(history.IsAtSavedPoint());
    history.Redo();
    EXPECT_FALSE(history.IsAtSavedPoint());
}

TEST(ProgramHistoryTest, KeepsTheLastHundredSteps)
{
    ProgramHistory history;
    EXPECT_TRUE(history.IsAtSavedPoint());
    // With the starting program this makes 151 programs. A hundred steps join 101 of them, so 50
    // to 150 stay and 50 is the oldest that undo can reach.
    for (uint32_t n = 1; n <= 150; ++n)
        history.Record(ProgramNumber(n));
    int undone = 0;
    while (history.CanUndo()) {
        history.Undo();
        ++undone;
    }
    EXPECT_EQ(undone, 100);
    EXPECT_EQ(history.Current(), ProgramNumber(50));
    // The saved empty program fell out of the history with its step.
    EXPECT_FALSE(history.IsAtSavedPoint());
}

TEST(ProgramHistoryTest, ASavedPointInsideTheBoundMovesWithIt)
{
    // Three steps join four programs. The fourth record pushes the empty program out and leaves 1,
    // 2, 3, 4, so the saved program 2 now sits one place nearer the start.
    ProgramHistory history(3);
    history.Record(ProgramNumber(1));
    history.Record(ProgramNumber(2));
    history.MarkSaved();
    history.Record(ProgramNumber(3));
    history.Record(ProgramNumber(4));
    EXPECT_EQ(history.Undo(), ProgramNumber(3));
    EXPECT_EQ(history.Undo(), ProgramNumber(2));
    EXPECT_TRUE(history.IsAtSavedPoint());
    EXPECT_EQ(history.Undo(), ProgramNumber(1));
    EXPECT_FALSE(history.CanUndo());
}

// The saved point is the saved program itself, not a step: changes that
// bring its values back reach it, also once its step left the bound.
TEST(ProgramHistoryTest, ChangesBackToTheSavedProgramReachTheSavedPoint)
{
    ProgramHistory history(3);
    history.Record(ProgramNumber(1));
    history.MarkSaved();
    // After these records only 3, 4, 5 and 6 are left, so the match below cannot come from a
    // remembered position.
    for (uint32_t n = 2; n <= 6; ++n)
        history.Record(ProgramNumber(n));
    EXPECT_FALSE(history.IsAtSavedPoint());
    history.Record(ProgramNumber(1));
    EXPECT_TRUE(history.IsAtSavedPoint());
    history.Undo();
    EXPECT_FALSE(history.IsAtSavedPoint());
}

TEST(ProgramHistoryTest, ResetForgetsEveryStep)
{
    ProgramHistory history;
    history.Record(ProgramNumber(1));
    history.Record(ProgramNumber(2));
    history.Undo();
    // The undo before this leaves steps on both sides for Reset to clear. Passing false makes even
    // the new starting program count as unsaved.
    history.Reset(ProgramNumber(9), false);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
    EXPECT_FALSE(history.IsAtSavedPoint());
    EXPECT_EQ(history.Current(), ProgramNumber(9));
}
