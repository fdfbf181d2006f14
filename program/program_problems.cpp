// The problems of single values that keep a program from being sent.
#include "program/program_problems.h"

#include "program/week_days.h"

// Each check of a single value returns a message for the user, or an empty string when the value
// is fine. FindValueProblem runs three of them over a whole program and returns the first problem
// with its trigger and interval index; NoDayProblem is not among them.
std::string IntervalLengthProblem(uint32_t durationMs)
{
    // The timer would silently read a cut value: a ten-hour interval as
    // 54 minutes.
    if (FitsIntervalRecord(durationMs))
        return {};
    // 09:06:08 is 32768 seconds. Ten hours, 36000 seconds, less that leaves 3232, the 54 minutes
    // above.
    return "Every interval must be shorter than 09:06:08. Unable to program.";
}

std::string StartTimeProblem(uint32_t startMs)
{
    if (FitsStartRecord(startMs))
        return {};
    return "Every trigger must start before 24:00:00. Unable to program.";
}

std::string IntervalCountProblem(std::size_t intervals)
{
    if (intervals > 0)
        return {};
    return "Every trigger must have at least 1 interval.";
}

std::string NoDayProblem(uint8_t days)
{
    // Bits outside kEveryDay do not count as a day.
    if ((days & kEveryDay) != 0)
        return {};
    return "This trigger has no day ticked, so it never starts.";
}

ProgramProblem FindValueProblem(const Program& program)
{
    // Each kind of problem is sought in all triggers before the next kind, so a second trigger
    // without intervals is reported ahead of a too long interval in the first.
    for (std::size_t t = 0; t < program.size(); ++t) {
        std::string message = IntervalCountProblem(program[t].intervals.size());
        if (!message.empty())
            return {ProblemPlace::kIntervalList, std::move(message), t, 0};
    }
    for (std::size_t t = 0; t < program.size(); ++t) {
        const auto& intervals = program[t].intervals;
        for (std::size_t i = 0; i < intervals.size(); ++i) {
            std::string message = IntervalLengthProblem(intervals[i].durationMs);
            if (!message.empty())
                return {ProblemPlace::kIntervalLength, std::move(message), t, i};
        }
    }
    for (std::size_t t = 0; t < program.size(); ++t) {
        std::string message = StartTimeProblem(program[t].startMs);
        if (!message.empty())
            return {ProblemPlace::kStartTime, std::move(message), t, 0};
    }
    return {};
}
