// The week overview's computation: where each day's bars lie, where runs
// overlap, each day's ON time and the notes under the chart.
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "week/week_overview.h"

namespace {

// Builds small programs by hand, passes each to ComputeWeekOverview and compares the days, onMs
// and notes of the result with values worked out beforehand. Bars and notes go through two tables,
// Case and NotesCase, whose rows each run as a test of their own. The ON totals and the wording
// are checked by plain tests, which also pass the result on to FormatOnTime and DescribeWeek.
// Times are milliseconds from midnight and days count from Sunday. The tests share only constants
// and helpers without state, so they can run in any order.
constexpr uint32_t kDay = 86'400'000;
constexpr uint32_t kHour = 3'600'000;
constexpr uint32_t kMinute = 60'000;

// The values are used as indexes into overview.days and overview.onMs and are cast back from a
// loop counter, so Sunday must stay 0 and Saturday 6.
enum Day { kSun, kMon, kTue, kWed, kThu, kFri, kSat };

// Turns a list of days into a trigger's day mask. Sunday is bit 1, not bit 0, so Days({kMon,
// kTue}) is 0x04 | 0x08 = 0x0C, and Saturday's 2 << 6 = 0x80 still fits the byte. Naming a day
// twice changes nothing, and an empty list gives 0, a trigger with no day.
uint8_t Days(std::initializer_list<Day> days)
{
    uint8_t mask = 0;
    for (Day day : days)
        mask = static_cast<uint8_t>(mask | (2 << day));
    return mask;
}

// A program interval holds a length, not a time of day: where it begins follows from the trigger's
// start and the intervals before it.
ProgramInterval On(uint32_t ms) { return {true, ms}; }
ProgramInterval Off(uint32_t ms) { return {false, ms}; }

// Kinds of segment, as letters in the tables.
WeekSegment Green(uint32_t start, uint32_t end) { return {start, end, true, false}; }
WeekSegment Grey(uint32_t start, uint32_t end) { return {start, end, false, false}; }
// The on flag is compared as well, so an overlap in which some run is ON differs from one of OFF
// runs alone. The default suits the first kind; the table passes false for the second.
WeekSegment Red(uint32_t start, uint32_t end, bool on = true) { return {start, end, on, true}; }

using Week = std::map<Day, std::vector<WeekSegment>>;

// One row of the segment table. The expected map is sparse, which keeps rows short, yet a day left
// out is still checked.
struct Case {
    const char* name;
    Program program;
    Week expected;  // days left out have no segment
};

// GoogleTest finds this through the argument's namespace and uses it to print the parameter, so a
// failed row is reported by its name and not as raw bytes.
std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

}  // namespace

// Called by GoogleTest when a comparison of segments fails. The overlap flag is looked at before
// on, so a red segment prints as red whichever value on has. The brackets show that the end is
// exclusive: a bar to 08:00 and one from 08:00 touch without overlapping.
void PrintTo(const WeekSegment& s, std::ostream* out)
{
    *out << (s.overlap ? "red" : s.on ? "green" : "grey") << "[" << s.startMs << "," << s.endMs
         << ")";
}

class WeekSegmentsTest : public testing::TestWithParam<Case> {};

// Compares whole vectors for each of the seven days, so the order of the segments, their number
// and the points where they are split all count, not just the hours covered.
TEST_P(WeekSegmentsTest, LaysTheRunsOnTheDays)
{
    const WeekOverview overview = ComputeWeekOverview(GetParam().program);
    for (size_t day = 0; day < kDaysInWeek; ++day) {
        // GetParam returns a reference to one stored row, so this iterator stays valid and may be
        // compared with end() of the same map below.
        const auto expected = GetParam().expected.find(static_cast<Day>(day));
        // A day without an entry is expected to be empty, so a run that spills into the wrong day
        // fails here too.
        EXPECT_EQ(overview.days[day], expected == GetParam().expected.end()
                                          ? std::vector<WeekSegment>{}
                                          : expected->second)
            << DayName(day);
    }
}

// Each run is cut at midnight and wherever another run begins or ends. With ON for 26 hours from
// Monday and Tuesday 20:00, Monday's run lasts until Tuesday 22:00, so Tuesday is green to 20:00,
// red to 22:00 and green again to midnight. The week is a circle: a run of seven days and one hour
// from Sunday 00:00 comes back to Sunday and covers its first hour twice. Intervals of no length
// leave no segment, and a start of 24:00 or later moves on to the following day.
INSTANTIATE_TEST_SUITE_P(
    Programs, WeekSegmentsTest,
    testing::Values(
        Case{"one trigger on one day",
             {{6 * kHour + 30 * kMinute, Days({kMon}), {On(90 * kMinute), Off(30 * kMinute)}}},
             {{kMon, {Green(6 * kHour + 30 * kMinute, 8 * kHour), Grey(8 * kHour, 8 * kHour + 30 * kMinute)}}}},
        Case{"several days",
             {{7 * kHour, Days({kSun, kWed, kSat}), {On(kHour)}}},
             {{kSun, {Green(7 * kHour, 8 * kHour)}},
              {kWed, {Green(7 * kHour, 8 * kHour)}},
              {kSat, {Green(7 * kHour, 8 * kHour)}}}},
        Case{"an interval crossing midnight",
             {{22 * kHour, Days({kTue}), {Off(kHour), On(3 * kHour)}}},
             {{kTue, {Grey(22 * kHour, 23 * kHour), Green(23 * kHour, kDay)}},
              {kWed, {Green(0, 2 * kHour)}}}},
        Case{"Saturday into Sunday",
             {{23 * kHour, Days({kSat}), {On(2 * kHour)}}},
             {{kSat, {Green(23 * kHour, kDay)}}, {kSun, {Green(0, kHour)}}}},
        Case{"an interval longer than a day",
             {{12 * kHour, Days({kThu}), {On(2 * kDay)}}},
             {{kThu, {Green(12 * kHour, kDay)}},
              {kFri, {Green(0, kDay)}},
              {kSat, {Green(0, 12 * kHour)}}}},
        Case{"zero-length intervals draw nothing",
             {{10 * kHour, Days({kFri}), {On(0), Off(kHour), On(0), On(kHour)}},
              {15 * kHour, Days({kFri}), {Off(0)}}},
             {{kFri, {Grey(10 * kHour, 11 * kHour), Green(11 * kHour, 12 * kHour)}}}},
        Case{"two triggers overlapping",
             {{6 * kHour, Days({kMon}), {On(4 * kHour)}},
              {9 * kHour, Days({kMon}), {Off(2 * kHour)}}},
             {{kMon, {Green(6 * kHour, 9 * kHour), Red(9 * kHour, 10 * kHour),
                      Grey(10 * kHour, 11 * kHour)}}}},
        Case{"an overlap of OFF intervals only is red too",
             {{6 * kHour, Days({kMon}), {Off(2 * kHour)}},
              {7 * kHour, Days({kMon}), {Off(2 * kHour)}}},
             {{kMon, {Grey(6 * kHour, 7 * kHour), Red(7 * kHour, 8 * kHour, false),
                      Grey(8 * kHour, 9 * kHour)}}}},
        Case{"one trigger overlapping its own next start",
             {{20 * kHour, Days({kMon, kTue}), {On(26 * kHour)}}},
             {{kMon, {Green(20 * kHour, kDay)}},
              {kTue, {Green(0, 20 * kHour), Red(20 * kHour, 22 * kHour), Green(22 * kHour, kDay)}},
              {kWed, {Green(0, 22 * kHour)}}}},
        Case{"a run longer than the week overlaps its own start a week later",
             {{0, Days({kSun}), {On(7 * kDay + kHour)}}},
             {{kSun, {Red(0, kHour), Green(kHour, kDay)}},
              {kMon, {Green(0, kDay)}}, {kTue, {Green(0, kDay)}}, {kWed, {Green(0, kDay)}},
              {kThu, {Green(0, kDay)}}, {kFri, {Green(0, kDay)}}, {kSat, {Green(0, kDay)}}}},
        Case{"no days ticked", {{6 * kHour, 0, {On(kHour)}}}, {}},
        Case{"no intervals", {{6 * kHour, Days({kMon}), {}}}, {}},
        Case{"a start of 25:00:00 on Monday is Tuesday 01:00",
             {{25 * kHour, Days({kMon}), {On(kHour)}}},
             {{kTue, {Green(kHour, 2 * kHour)}}}},
        Case{"a start of 24:00:00 on Saturday is Sunday 00:00",
             {{24 * kHour, Days({kSat}), {On(kHour)}}},
             {{kSun, {Green(0, kHour)}}}},
        Case{"the longest start time and interval there are",
             // Saturday 17:02:47.295 seven weeks on, running seven weeks and more:
             // every moment is covered again and again.
             {{UINT32_MAX, Days({kSat}), {On(UINT32_MAX)}}},
             {{kSun, {Red(0, kDay)}}, {kMon, {Red(0, kDay)}}, {kTue, {Red(0, kDay)}},
              {kWed, {Red(0, kDay)}}, {kThu, {Red(0, kDay)}}, {kFri, {Red(0, kDay)}},
              {kSat, {Red(0, kDay)}}}}));

// Adding up the lengths of the ON intervals would give Monday six hours; the hour from 09:00 to
// 10:00 belongs to two runs and must count once.
TEST(WeekOverviewTest, OnTimeOfEachDayCountsOverlapsOnceAndFollowsMidnight)
{
    const Program program = {
        // Monday 06:00-10:00 ON, and 09:00-11:00 ON again: 5 hours on Monday.
        {6 * kHour, Days({kMon}), {On(4 * kHour)}},
        {9 * kHour, Days({kMon}), {On(2 * kHour), Off(5 * kHour)}},
        // Saturday 23:30 ON for 45 minutes and 59.999 s: 30 min on Saturday,
        // 15 min 59.999 s on Sunday, shown as 00:15.
        {23 * kHour + 30 * kMinute, Days({kSat}), {On(45 * kMinute + 59'999)}},
        // An OFF interval adds nothing.
        {12 * kHour, Days({kWed}), {Off(kHour)}},
        // All of Friday.
        {0, Days({kFri}), {On(kDay)}},
    };
    const WeekOverview overview = ComputeWeekOverview(program);
    // Sunday first, in step with the index of onMs. Friday's run fills the day exactly, so it
    // reads 24:00, not 00:00, and leaves nothing for Saturday, whose 30 minutes are its own.
    const std::vector<std::string> expected = {"00:15", "05:00", "00:00", "00:00",
                                               "00:00", "24:00", "00:30"};
    for (size_t day = 0; day < kDaysInWeek; ++day)
        EXPECT_EQ(FormatOnTime(overview.onMs[day]), expected[day]) << DayName(day);
    // The text above cuts the seconds off and would also accept 900,000 ms; this holds the stored
    // total to the exact 959,999 ms that run past midnight.
    EXPECT_EQ(overview.onMs[kSun], 15 * kMinute + 59'999);
}

// Where an ON run and an OFF run of two triggers overlap, the output is ON
// (the ON interval switches it on), and the day's total counts it.
TEST(WeekOverviewTest, AnOnRunOverlappingAnOffRunCountsAsOn)
{
    const Program program = {
        // Tuesday 08:00-10:00 ON, and 09:00-12:00 OFF from another trigger.
        {8 * kHour, Days({kTue}), {On(2 * kHour)}},
        {9 * kHour, Days({kTue}), {Off(3 * kHour)}},
        // Thursday 14:00-15:00 OFF, then ON to 16:00, under an OFF run from
        // 14:30 to 17:00.
        {14 * kHour, Days({kThu}), {Off(kHour), On(kHour)}},
        {14 * kHour + 30 * kMinute, Days({kThu}), {Off(2 * kHour + 30 * kMinute)}},
    };
    const WeekOverview overview = ComputeWeekOverview(program);
    // If the OFF run won from 09:00, only the hour from 08:00 would be left.
    EXPECT_EQ(overview.onMs[kTue], 2 * kHour);
    // The ON hour from 15:00 to 16:00 lies wholly under the other trigger's OFF run, so letting
    // OFF win would give 0. The OFF hour before it adds nothing.
    EXPECT_EQ(overview.onMs[kThu], kHour);
}

// Cut, not rounded: one millisecond short of an hour is 3,599,999 ms, or 59 whole minutes, and
// reads 00:59 where rounding would say 01:00.
TEST(WeekOverviewTest, OnTimeIsWholeMinutesCut)
{
    const std::vector<std::pair<uint32_t, const char*>> cases = {
        {0, "00:00"},           {59'999, "00:00"},           {60'000, "00:01"},
        {kHour - 1, "00:59"},   {10 * kHour + 7 * kMinute, "10:07"}, {kDay, "24:00"},
    };
    // The streamed value tells which input failed, since all pairs share this one check.
    for (const auto& [ms, text] : cases)
        EXPECT_EQ(FormatOnTime(ms), text) << ms;
}

// One row of the notes table. The notes are the complete list in the order shown, so an extra,
// missing or moved line fails the row.
struct NotesCase {
    const char* name;
    Program program;
    std::vector<std::string> notes;
};

std::ostream& operator<<(std::ostream& out, const NotesCase& c) { return out << c.name; }

// A fixture of its own, because a parameterised fixture has a single parameter type and these rows
// are not Case.
class WeekNotesTest : public testing::TestWithParam<NotesCase> {};

TEST_P(WeekNotesTest, SaysWhatThePictureWouldMiss)
{
    EXPECT_EQ(ComputeWeekOverview(GetParam().program).notes, GetParam().notes);
}

// Only the earliest overlap is told, searching from Sunday 00:00. The run already going is named
// first, wherever its trigger stands in the program. Then come the triggers without a day, then
// those without an interval; a trigger lacking both appears twice. "No overlaps." stands only when
// there is nothing else to say. Past five lines the rest is summed up: one overlap, three triggers
// without a day and the same three without an interval make seven, so five are shown and the sixth
// entry says 2 more.
INSTANTIATE_TEST_SUITE_P(
    Programs, WeekNotesTest,
    testing::Values(
        NotesCase{"nothing to say", {{6 * kHour, Days({kMon}), {On(kHour)}}}, {"No overlaps."}},
        NotesCase{"an empty program", {}, {"No overlaps."}},
        NotesCase{"two triggers overlapping, the one still running first",
                  {{6 * kHour, Days({kMon}), {On(4 * kHour)}},
                   {9 * kHour, Days({kMon}), {On(kHour)}}},
                  {"Triggers starting at 06:00:00 and 09:00:00 overlap on Monday at 09:00:00."}},
        NotesCase{"the earliest overlap counted from Sunday 00:00",
                  {{6 * kHour, Days({kTue, kThu}), {On(4 * kHour)}},
                   {9 * kHour, Days({kThu}), {On(kHour)}},
                   {15 * kHour, Days({kTue}), {On(kHour)}},
                   {14 * kHour + 30 * kMinute + 500, Days({kTue}), {Off(kHour)}}},
                  // The start time as its panel shows it.
                  {"Triggers starting at 14:30:0.5 and 15:00:00 overlap on Tuesday at 15:00:00."}},
        NotesCase{"an overlap past midnight is told on the day it happens",
                  {{1 * kHour, Days({kWed}), {On(kHour)}},
                   {22 * kHour, Days({kTue}), {Off(4 * kHour)}}},
                  {"Triggers starting at 22:00:00 and 01:00:00 overlap on Wednesday at 01:00:00."}},
        NotesCase{"one trigger overlapping its own next start names its time twice",
                  {{20 * kHour, Days({kMon, kTue}), {On(26 * kHour)}}},
                  {"Triggers starting at 20:00:00 and 20:00:00 overlap on Tuesday at 20:00:00."}},
        NotesCase{"Saturday's run still going at a Sunday start",
                  {{30 * kMinute, Days({kSun}), {On(kHour)}},
                   {22 * kHour, Days({kSat}), {On(3 * kHour)}}},
                  {"Triggers starting at 22:00:00 and 00:30:00 overlap on Sunday at 00:30:00."}},
        NotesCase{"an overlap going on at Sunday 00:00 is told from there",
                  {{22 * kHour, Days({kSat}), {On(3 * kHour)}},
                   {23 * kHour, Days({kSat}), {On(3 * kHour)}}},
                  {"Triggers starting at 22:00:00 and 23:00:00 overlap on Sunday at 00:00:00."}},
        NotesCase{"a start of 24:00:00 or later is named as typed",
                  {{25 * kHour, Days({kMon}), {On(kHour)}},
                   {kHour + 30 * kMinute, Days({kTue}), {On(kHour)}}},
                  {"Triggers starting at 25:00:00 and 01:30:00 overlap on Tuesday at 01:30:00."}},
        NotesCase{"no day, then no interval, each in the column's order",
                  {{9 * kHour + 15 * kMinute, 0, {On(kHour)}},
                   {10 * kHour, Days({kMon}), {}},
                   {11 * kHour, 0, {}},
                   {12 * kHour, Days({kMon}), {On(kHour)}}},
                  {"The trigger at 09:15:00 has no day ticked.",
                   "The trigger at 11:00:00 has no day ticked.",
                   "The trigger at 10:00:00 has no interval.",
                   "The trigger at 11:00:00 has no interval."}},
        NotesCase{"the overlap comes first, then five lines at most",
                  {{0, 0, {}}, {kHour, 0, {}}, {2 * kHour, 0, {}},
                   {6 * kHour, Days({kFri}), {On(4 * kHour)}},
                   {7 * kHour, Days({kFri}), {On(kHour)}}},
                  {"Triggers starting at 06:00:00 and 07:00:00 overlap on Friday at 07:00:00.",
                   "The trigger at 00:00:00 has no day ticked.",
                   "The trigger at 01:00:00 has no day ticked.",
                   "The trigger at 02:00:00 has no day ticked.",
                   "The trigger at 00:00:00 has no interval.",
                   "\u2026and 2 more."}},
        NotesCase{"exactly five lines need no summing up",
                  {{0, 0, {On(kHour)}}, {kHour, 0, {On(kHour)}}, {2 * kHour, 0, {On(kHour)}},
                   {3 * kHour, Days({kSun}), {}}, {4 * kHour, Days({kSun}), {}}},
                  {"The trigger at 00:00:00 has no day ticked.",
                   "The trigger at 01:00:00 has no day ticked.",
                   "The trigger at 02:00:00 has no day ticked.",
                   "The trigger at 03:00:00 has no interval.",
                   "The trigger at 04:00:00 has no interval."}}));

// The week in words says, day by day, when the output is ON and where runs
// overlap, every overlap: two triggers on Monday, the second starting
// inside the first's last interval.
TEST(WeekOverviewTest, TheWeekInWordsSaysWhenEachDayIsOnAndEveryOverlap)
{
    // The first trigger is ON 06:30 to 08:00, OFF to 18:00 and ON again to 18:30, so the second
    // one's start at 18:00 falls in its last half hour. On Wednesday the second trigger runs
    // alone, which shows the same run without an overlap.
    const Program program = {
        {6 * kHour + 30 * kMinute, Days({kMon}),
         {On(90 * kMinute), Off(10 * kHour), On(30 * kMinute)}},
        {18 * kHour, Days({kMon, kWed}), {On(5 * kHour)}},
    };
    const std::string words = DescribeWeek(ComputeWeekOverview(program));
    // Monday's red segment to 18:30 and the green one after it are told as a single ON time, 18:00
    // to 23:00, with the overlap named separately. The note about the overlap follows after
    // Saturday. The literals join into one string, so the space at the end of each piece matters.
    EXPECT_EQ(words,
              "Sunday: OFF all day. "
              "Monday: ON 06:30 to 08:00 and 18:00 to 23:00; overlap 18:00 to 18:30. "
              "Tuesday: OFF all day. Wednesday: ON 18:00 to 23:00. Thursday: OFF all day. "
              "Friday: OFF all day. Saturday: OFF all day. "
              "Triggers starting at 06:30:00 and 18:00:00 overlap on Monday at 18:00:00.");
}
