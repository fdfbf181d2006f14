// The words of a step of the history, and the trigger it was on.
#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "program/program_change.h"

namespace {

// Checks how DescribeChange puts the difference between two programs into words and which trigger
// it points to on either side. Each row of kCases holds a program before and after one step,
// mostly built from kSix and kSeven through With, and the parameterized test compares the words
// and both indices with the row.
constexpr uint32_t kHour = 3'600'000;

const ProgramTrigger kSix = {6 * kHour, 0xFE, {{true, 60'000}, {false, 90'000}}};
const ProgramTrigger kSeven = {7 * kHour, 0xFE, {{true, 60'000}}};

// Takes the trigger by value, so the shared constants stay as they are.
ProgramTrigger With(ProgramTrigger trigger, const std::function<void(ProgramTrigger&)>& change)
{
    change(trigger);
    return trigger;
}

struct ChangeCase {
    const char* what;
    Program before;
    Program after;
    const char* words;
    // Zero-based positions of the trigger in before and after; kNone where that side has no such
    // trigger.
    size_t beforeIndex;
    size_t afterIndex;
};

std::ostream& operator<<(std::ostream& out, const ChangeCase& c)
{
    return out << c.what;
}

constexpr size_t kNone = ProgramChange::kNone;

// Has to stay below kSix and kSeven, which are built at start-up in file order. Triggers are named
// by their old start time, and intervals count from 1, so intervals[1] is "interval 2". Moving
// 07:00 to 05:00 puts that trigger ahead of 06:00, hence index 1 before and 0 after.
const ChangeCase kCases[] = {
    {"DeleteTrigger", {kSix, kSeven}, {kSix}, "delete trigger 07:00:00", 1, kNone},
    {"InsertTrigger", {kSeven}, {kSix, kSeven}, "insert trigger 06:00:00", kNone, 0},
    {"DuplicateTrigger", {kSeven}, {kSeven, kSeven}, "insert trigger 07:00:00", kNone, 1},
    {"StartTimeMovesTheTrigger",
     {kSix, kSeven},
     {With(kSeven, [](ProgramTrigger& t) { t.startMs = 5 * kHour; }), kSix},
     "start time of trigger 07:00:00, now 05:00:00", 1, 0},
    {"Days", {kSix, kSeven}, {kSix, With(kSeven, [](ProgramTrigger& t) { t.days = 0x02; })},
     "days of trigger 07:00:00", 1, 1},
    {"AddInterval", {kSix}, {With(kSix, [](ProgramTrigger& t) { t.intervals.push_back({}); })},
     "add interval 3 of trigger 06:00:00", 0, 0},
    {"DeleteInterval", {kSix},
     {With(kSix, [](ProgramTrigger& t) { t.intervals.erase(t.intervals.begin()); })},
     "delete interval 1 of trigger 06:00:00", 0, 0},
    {"SwitchInterval", {kSix},
     {With(kSix, [](ProgramTrigger& t) { t.intervals[1].on = true; })},
     "switch interval 2 of trigger 06:00:00", 0, 0},
    {"Length", {kSix},
     {With(kSix, [](ProgramTrigger& t) { t.intervals[0].durationMs = 1; })},
     "length of interval 1 of trigger 06:00:00", 0, 0},
    {"Open", {kSix}, {kSeven, kSeven}, "change the program", kNone, kNone},
};

class ProgramChangeTest : public testing::TestWithParam<ChangeCase> {};

}  // namespace

TEST_P(ProgramChangeTest, NamesTheStepAndItsTrigger)
{
    const ChangeCase& c = GetParam();
    const ProgramChange change = DescribeChange(c.before, c.after);
    EXPECT_EQ(change.words, c.words);
    EXPECT_EQ(change.before, c.beforeIndex);
    EXPECT_EQ(change.after, c.afterIndex);
}

INSTANTIATE_TEST_SUITE_P(Steps, ProgramChangeTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ChangeCase>& step) {
                             // GoogleTest makes this part of the test's name, so each what must be
                             // unique and free of spaces.
                             return std::string(step.param.what);
                         });
