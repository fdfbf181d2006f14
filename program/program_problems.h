// What in a program keeps it from being sent to the timer, and the
// sentences that tell the user so. The editor marks each value at fault with
// the same sentence that the Program command shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "program/program.h"
#include "timevalue/clock_units.h"

// Interval records carry whole seconds in 15 bits, so 32,767.999 s is the
// longest duration the timer can be told.
constexpr uint32_t kLongestIntervalMs = 32'768 * kMsPerSecond - 1;

// A start time is a time of day; the record could hold later values, but the
// timer's clock never reaches them, so a trigger there would never fire.
constexpr uint32_t kLatestStartMs = kMsPerDay - 1;

// True when the duration survives the interval record whole (to the second).
inline bool FitsIntervalRecord(uint32_t durationMs)
{
    return durationMs <= kLongestIntervalMs;
}

// True when the start time is a time of day the timer will reach.
inline bool FitsStartRecord(uint32_t startMs)
{
    return startMs <= kLatestStartMs;
}

// Each returns the sentence for a value at fault, or an empty string.
std::string IntervalLengthProblem(uint32_t durationMs);
std::string StartTimeProblem(uint32_t startMs);
std::string IntervalCountProblem(std::size_t intervals);
// A trigger with no day ticked is still sent (the timer takes it), but it
// never starts, which is hardly what the user meant.
std::string NoDayProblem(uint8_t days);

// Where a problem lies: the program as a whole, a trigger's interval list,
// a trigger's start time, or one interval's length.
enum class ProblemPlace { kNone, kProgram, kIntervalList, kStartTime, kIntervalLength };

struct ProgramProblem {
    ProblemPlace place = ProblemPlace::kNone;
    std::string message;
    std::size_t trigger = 0;   // for every place but kNone and kProgram
    std::size_t interval = 0;  // for kIntervalLength
    std::string detail = {};   // by how much, where the message does not say
};

// The first problem of a single trigger or interval, in the order the Program
// command tells them: a trigger without intervals, then an interval too long
// for its record, then a start time past the end of the day.
ProgramProblem FindValueProblem(const Program& program);
