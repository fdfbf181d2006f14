// Which programs the Program command refuses, and with which message.
#include <gtest/gtest.h>

#include "programmer/program_check.h"

namespace {

// These sentences are compared character for character, and program_command_test.cpp spells out
// the same ones, so a new wording has to reach both.
const std::string kNoTrigger = "Please insert at least 1 trigger before programming.";
const std::string kNoInterval = "Every trigger must have at least 1 interval.";
// 09:06:08 is 9 * 3600 + 6 * 60 + 8 = 32,768 seconds, so 32'768'000 ms is the first length
// refused.
const std::string kTooLong = "Every interval must be shorter than 09:06:08. Unable to program.";
const std::string kTooLate = "Every trigger must start before 24:00:00. Unable to program.";
const std::string kTooBig = "Memory usage exceeds device memory size. Unable to program.";

ProgramTrigger Trigger(uint32_t startMs, std::vector<ProgramInterval> intervals)
{
    return {startMs, 0xFE, std::move(intervals)};
}

// n triggers with one one-second interval each: 7 + 6n bytes.
Program Triggers(int n)
{
    // Starts a second apart and one-second intervals stay far below the other limits, so for n of
    // at least 1 the size alone can be at fault.
    Program program;
    for (int i = 0; i < n; ++i)
        program.push_back(Trigger(static_cast<uint32_t>(i) * 1000, {{true, 1000}}));
    return program;
}

struct Case {
    const char* name;
    Program program;
    std::string problem;
};

}  // namespace

TEST(ProgramCheckTest, RefusesWhatTheTimerCannotTake)
{
    // Twenty triggers take 7 + 6 * 20 = 127 bytes, the most that fits; a further interval adds two
    // and makes 129.
    Program overfull = Triggers(20);
    overfull.back().intervals.push_back({false, 1000});
    Program noDays = Triggers(1);
    noDays[0].days = 0;

    // The cases with two faults pin the order of the checks: interval counts, then lengths, then
    // start times, then memory. Each check covers the whole program before the next begins, which
    // is why an empty second trigger is named ahead of a 40'000'000 ms interval in the first.
    const std::vector<Case> cases = {
        {"empty", {}, kNoTrigger},
        {"one trigger, one interval", Triggers(1), ""},
        {"a trigger without intervals", {Trigger(0, {{true, 1}}), Trigger(5, {})}, kNoInterval},
        {"intervals are checked before lengths",
         {Trigger(0, {{true, 40'000'000}}), Trigger(5, {})}, kNoInterval},
        {"longest interval", {Trigger(0, {{true, 32'767'999}})}, ""},
        {"interval of 09:06:08", {Trigger(0, {{true, 32'768'000}})}, kTooLong},
        {"ten hours", {Trigger(0, {{false, 1000}, {true, 36'000'000}})}, kTooLong},
        {"lengths are checked before start times", {Trigger(90'000'000, {{true, 32'768'000}})},
         kTooLong},
        {"last second of the day", {Trigger(86'399'999, {{true, 1000}})}, ""},
        {"midnight at the end of the day", {Trigger(86'400'000, {{true, 1000}})}, kTooLate},
        {"start times are checked before memory", [] {
             // 7 + 6 * 30 = 187 bytes, too big as well as late, so the expected sentence shows
             // which check came first.
             Program p = Triggers(30);
             p.back().startMs = 90'000'000;
             return p;
         }(), kTooLate},
        {"127 bytes", Triggers(20), ""},
        {"129 bytes", overfull, kTooBig},
        {"no days at all", noDays, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LocateProgrammingProblem(c.program).message, c.problem) << c.name;
}

// The editor moves the focus to the value at fault: the first one Program
// would name, however many others there are.
TEST(ProgramCheckTest, NamesTheFirstValueAtFault)
{
    struct PlaceCase {
        const char* name;
        Program program;
        ProblemPlace place;
        size_t trigger;
        size_t interval;
    };
    // Triggers 1 and 2 both start after the end of the day; the place must be trigger 1, counting
    // from 0.
    Program late = Triggers(3);
    late[1].startMs = 90'000'000;
    late[2].startMs = 91'000'000;
    // Trigger 2 gets its long interval first, yet trigger 1 must be named, as the order in the
    // program decides. There the long one is interval 2, behind the interval Triggers made and a
    // short one.
    Program longSecond = Triggers(3);
    longSecond[2].intervals.push_back({true, 36'000'000});
    longSecond[1].intervals.push_back({true, 1000});
    longSecond[1].intervals.push_back({false, 40'000'000});
    // Here the earlier trigger is not the one named: the empty list of trigger 2 is found before
    // any length is looked at, so the long interval of trigger 0 has to wait.
    Program emptyAndLong = Triggers(3);
    emptyAndLong[0].intervals[0].durationMs = 40'000'000;
    emptyAndLong[2].intervals.clear();

    const std::vector<PlaceCase> cases = {
        {"fits", Triggers(2), ProblemPlace::kNone, 0, 0},
        {"empty", {}, ProblemPlace::kProgram, 0, 0},
        {"too big", Triggers(21), ProblemPlace::kProgram, 0, 0},
        {"late starts", late, ProblemPlace::kStartTime, 1, 0},
        {"long intervals", longSecond, ProblemPlace::kIntervalLength, 1, 2},
        {"an empty trigger before a long interval", emptyAndLong, ProblemPlace::kIntervalList, 2,
         0},
    };
    for (const PlaceCase& c : cases) {
        const ProgramProblem problem = LocateProgrammingProblem(c.program);
        EXPECT_EQ(problem.place, c.place) << c.name;
        // For kNone and kProgram no single value is at fault, so the zeros in the table are only
        // fillers and are not compared.
        if (c.place != ProblemPlace::kNone && c.place != ProblemPlace::kProgram) {
            EXPECT_EQ(problem.trigger, c.trigger) << c.name;
            EXPECT_EQ(problem.interval, c.interval) << c.name;
        }
    }
}

// Each value's own sentence is the one Program shows for it.
TEST(ProgramCheckTest, ValuesAtFaultHaveProgramsSentences)
{
    EXPECT_EQ(IntervalLengthProblem(32'767'999), "");
    EXPECT_EQ(IntervalLengthProblem(32'768'000), kTooLong);
    EXPECT_EQ(StartTimeProblem(86'399'999), "");
    EXPECT_EQ(StartTimeProblem(86'400'000), kTooLate);
    EXPECT_EQ(IntervalCountProblem(1), "");
    EXPECT_EQ(IntervalCountProblem(0), kNoInterval);
}
