// The week overview: every run of every trigger start laid on one repeating
// week, swept once from Sunday 00:00 to count how many runs cover each moment.
#include "week/week_overview.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "timevalue/time_rtc.h"

namespace {

constexpr int64_t kWeekMs = int64_t{kMsPerDay} * int64_t{kDaysInWeek};

// One non-empty interval of one run, on a time line that begins at the
// Sunday 00:00 of the week the run starts in; it may reach into later weeks.
struct Stretch {
    int64_t beginMs;
    int64_t lengthMs;
    bool on;
    int64_t runBeginMs;
    uint32_t triggerStartMs;
};

std::vector<Stretch> StretchesOf(const Program& program)
{
    std::vector<Stretch> stretches;
    for (const ProgramTrigger& trigger : program) {
        for (size_t day = 0; day < kDaysInWeek; ++day) {
            if ((trigger.days & DayBit(day)) == 0)
                continue;
            const int64_t runBegin = static_cast<int64_t>(day) * kMsPerDay + trigger.startMs;
            int64_t begin = runBegin;
            for (const ProgramInterval& interval : trigger.intervals) {
                if (interval.durationMs > 0)
                    stretches.push_back(
                        {begin, interval.durationMs, interval.on, runBegin, trigger.startMs});
                begin += interval.durationMs;
            }
        }
    }
    return stretches;
}

// Where the number of runs covering the week changes.
struct Change {
    int64_t atMs;
    int cover;
    int on;
};

// How many runs cover each moment of the week, as changes from the number
// that cover all of it. A stretch of a week or more covers every moment once
// for each whole week, because the week repeats.
struct Coverage {
    int allWeek = 0;
    int allWeekOn = 0;
    std::vector<Change> changes;
};

Coverage CoverageOf(const std::vector<Stretch>& stretches)
{
    Coverage coverage;
    for (int64_t midnight = 0; midnight <= kWeekMs; midnight += kMsPerDay)
        coverage.changes.push_back({midnight, 0, 0});
    for (const Stretch& stretch : stretches) {
        const int on = stretch.on ? 1 : 0;
        const int wholeWeeks = static_cast<int>(stretch.lengthMs / kWeekMs);
        coverage.allWeek += wholeWeeks;
        coverage.allWeekOn += wholeWeeks * on;
        const int64_t begin = stretch.beginMs % kWeekMs;
        const int64_t end = begin + stretch.lengthMs % kWeekMs;
        if (end == begin)
            continue;
        if (end <= kWeekMs) {
            coverage.changes.push_back({begin, 1, on});
            coverage.changes.push_back({end, -1, -on});
        } else {
            // Past Saturday midnight: the whole week but for the gap before it.
            coverage.allWeek += 1;
            coverage.allWeekOn += on;
            coverage.changes.push_back({end - kWeekMs, -1, -on});
            coverage.changes.push_back({begin, 1, on});
        }
    }
    std::sort(coverage.changes.begin(), coverage.changes.end(),
              [](const Change& a, const Change& b) { return a.atMs < b.atMs; });
    return coverage;
}

void AddSegment(std::vector<WeekSegment>& segments, const WeekSegment& segment)
{
    if (!segments.empty() && segments.back().endMs == segment.startMs &&
        segments.back().on == segment.on && segments.back().overlap == segment.overlap) {
        segments.back().endMs = segment.endMs;
        return;
    }
    segments.push_back(segment);
}

std::string FormatTimeOfDay(uint32_t ms)
{
    Time_RTC time;
    time.Set(ms);
    return time.Format();
}

// The start times of the first two runs covering the moment, the one that
// has been running longest first: the run still going, then the one that came.
std::pair<uint32_t, uint32_t> OverlappingStarts(const std::vector<Stretch>& stretches,
                                                int64_t momentMs)
{
    std::vector<std::pair<int64_t, uint32_t>> runs;  // how long it has run, its start time
    for (const Stretch& stretch : stretches) {
        // Each week w in which the moment lies inside the stretch.
        const int64_t before = stretch.beginMs - momentMs;
        const int64_t firstWeek = before <= 0 ? 0 : (before + kWeekMs - 1) / kWeekMs;
        for (int64_t week = firstWeek; momentMs + week * kWeekMs < stretch.beginMs + stretch.lengthMs;
             ++week)
            runs.emplace_back(momentMs + week * kWeekMs - stretch.runBeginMs, stretch.triggerStartMs);
    }
    std::sort(runs.begin(), runs.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    return {runs.at(0).second, runs.at(1).second};
}

std::vector<std::string> NotesOf(const Program& program, const std::vector<Stretch>& stretches,
                                 int64_t firstOverlapMs)
{
    std::vector<std::string> notes;
    if (firstOverlapMs >= 0) {
        const auto [earlier, later] = OverlappingStarts(stretches, firstOverlapMs);
        const auto day = static_cast<size_t>(firstOverlapMs / kMsPerDay);
        notes.push_back("Triggers starting at " + FormatTimeOfDay(earlier) + " and " +
                        FormatTimeOfDay(later) + " overlap on " + DayName(day) + " at " +
                        FormatTimeOfDay(static_cast<uint32_t>(firstOverlapMs % kMsPerDay)) + ".");
    }
    for (const ProgramTrigger& trigger : program)
        if ((trigger.days & kEveryDay) == 0)
            notes.push_back("The trigger at " + FormatTimeOfDay(trigger.startMs) +
                            " has no day ticked.");
    for (const ProgramTrigger& trigger : program)
        if (trigger.intervals.empty())
            notes.push_back("The trigger at " + FormatTimeOfDay(trigger.startMs) +
                            " has no interval.");
    if (notes.empty())
        notes.push_back("No overlaps.");
    if (notes.size() > kMostNotes) {
        const size_t more = notes.size() - kMostNotes;
        notes.resize(kMostNotes);
        notes.push_back("\u2026and " + std::to_string(more) + " more.");
    }
    return notes;
}

}  // namespace

WeekOverview ComputeWeekOverview(const Program& program)
{
    const std::vector<Stretch> stretches = StretchesOf(program);
    const Coverage coverage = CoverageOf(stretches);

    WeekOverview overview;
    int64_t firstOverlapMs = -1;
    int cover = coverage.allWeek;
    int on = coverage.allWeekOn;
    auto change = coverage.changes.begin();
    int64_t at = 0;
    while (at < kWeekMs) {
        for (; change != coverage.changes.end() && change->atMs == at; ++change) {
            cover += change->cover;
            on += change->on;
        }
        // Every day's midnight is among the changes, so no span crosses one.
        const int64_t next = change->atMs;
        if (cover > 0 && next > at) {
            const auto day = static_cast<size_t>(at / kMsPerDay);
            const int64_t midnight = at / kMsPerDay * kMsPerDay;
            AddSegment(overview.days[day], {static_cast<uint32_t>(at - midnight),
                                            static_cast<uint32_t>(next - midnight), on > 0,
                                            cover > 1});
            if (on > 0)
                overview.onMs[day] += static_cast<uint32_t>(next - at);
            if (cover > 1 && firstOverlapMs < 0)
                firstOverlapMs = at;
        }
        at = next;
    }
    overview.notes = NotesOf(program, stretches, firstOverlapMs);
    return overview;
}

std::string FormatOnTime(uint32_t ms)
{
    const uint32_t minutes = ms / 60'000;
    char text[16];
    std::snprintf(text, sizeof text, "%02u:%02u", minutes / 60, minutes % 60);
    return text;
}

namespace {

// The stretches of the day that the kind covers, touching ones joined,
// in words: "06:30 to 08:00 and 18:00 to 23:00".
std::string StretchesInWords(const std::vector<WeekSegment>& segments,
                             bool (*covered)(const WeekSegment&))
{
    std::vector<std::pair<uint32_t, uint32_t>> stretches;
    for (const WeekSegment& segment : segments) {
        if (!covered(segment))
            continue;
        if (!stretches.empty() && stretches.back().second == segment.startMs)
            stretches.back().second = segment.endMs;
        else
            stretches.emplace_back(segment.startMs, segment.endMs);
    }
    std::string words;
    for (size_t i = 0; i < stretches.size(); ++i) {
        if (i > 0)
            words += i + 1 == stretches.size() ? " and " : ", ";
        words += FormatOnTime(stretches[i].first) + " to " + FormatOnTime(stretches[i].second);
    }
    return words;
}

}  // namespace

std::string DescribeWeek(const WeekOverview& overview)
{
    std::string text;
    for (size_t day = 0; day < kDaysInWeek; ++day) {
        if (!text.empty())
            text += " ";
        const std::string on = StretchesInWords(
            overview.days[day], [](const WeekSegment& segment) { return segment.on; });
        const std::string overlaps = StretchesInWords(
            overview.days[day], [](const WeekSegment& segment) { return segment.overlap; });
        text += std::string(DayName(day)) + ": " + (on.empty() ? "OFF all day" : "ON " + on);
        if (!overlaps.empty())
            text += "; overlap " + overlaps;
        text += ".";
    }
    for (const std::string& note : overview.notes)
        text += " " + note;
    return text;
}
