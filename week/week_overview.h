// When the output is ON across the week: a program's triggers laid out on
// the seven days, where they overlap, each day's ON time, and notes on what
// a look at the week would miss. No toolkit code.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "program/program.h"

// Notes shown in full; any more are summed up in one line after them.
constexpr size_t kMostNotes = 5;

// A stretch of one day covered by intervals.
struct WeekSegment {
    uint32_t startMs = 0;  // within the day
    uint32_t endMs = 0;    // within the day, after startMs; kMsPerDay at most
    bool on = false;       // an ON interval covers it (in an overlap: any one)
    bool overlap = false;  // the runs of two or more trigger starts cover it

    bool operator==(const WeekSegment& other) const
    {
        return startMs == other.startMs && endMs == other.endMs && on == other.on &&
               overlap == other.overlap;
    }
};

struct WeekOverview {
    // Sunday first, as the trigger panels order the days. Each day's
    // segments are in time order; neighbours that touch differ in kind.
    std::array<std::vector<WeekSegment>, kDaysInWeek> days;
    // How long the output is ON on each day; overlapping ON intervals count once.
    std::array<uint32_t, kDaysInWeek> onMs{};
    // One line each: the week's first overlap, triggers without a ticked
    // day, triggers without an interval; "No overlaps." when there is none.
    std::vector<std::string> notes;
};

// Every trigger starts on each of its ticked days at its start time, counted
// from that day's midnight even when it is 24:00:00 or later, and runs its
// intervals one after the other; the week repeats, so what runs past
// Saturday midnight goes on into Sunday.
WeekOverview ComputeWeekOverview(const Program& program);

// "HH:MM" of a day's ON time, in whole minutes, cut not rounded.
std::string FormatOnTime(uint32_t ms);

// The week in words, for those who cannot see the chart: when the output
// is ON each day and where triggers overlap, then the notes ("Monday: ON
// 06:30 to 08:00 and 18:00 to 23:00; overlap 18:00 to 18:30. Tuesday: OFF
// all day. ... No overlaps."). Times in whole minutes, cut.
std::string DescribeWeek(const WeekOverview& overview);
