// The change of one step of the program's history, in words.
#include "program/program_change.h"

#include <algorithm>
#include <vector>

#include "timevalue/time_rtc.h"

namespace {

// Finds the triggers that only one of two programs holds and puts the difference into words.
// DescribeChange matches equal triggers in both directions; with at most one left over on each
// side, that is an insertion, a deletion or an edit, and TriggerChangeWords looks inside an edit.
// Anything larger gets general words.
std::string TimeText(uint32_t startMs)
{
    Time_RTC time;
    time.Set(startMs);
    return time.Format();
}

std::string IntervalWords(size_t index, const ProgramTrigger& trigger)
{
    // Indexes count from 0, the spoken numbers from 1.
    return "interval " + std::to_string(index + 1) + " of trigger " + TimeText(trigger.startMs);
}

// What changed in one trigger that is there on both sides.
std::string TriggerChangeWords(const ProgramTrigger& before, const ProgramTrigger& after)
{
    const std::string trigger = "trigger " + TimeText(after.startMs);
    // The first difference found decides the words, so a trigger whose start and days both changed
    // is described by its start alone.
    if (before.startMs != after.startMs)
        return "start time of trigger " + TimeText(before.startMs) + ", now " +
               TimeText(after.startMs);
    if (before.days != after.days)
        return "days of " + trigger;
    if (after.intervals.size() == before.intervals.size() + 1)
        return "add " + IntervalWords(after.intervals.size() - 1, after);
    const size_t shared = std::min(before.intervals.size(), after.intervals.size());
    // Ends at the first interval that differs, or at `shared` when one list begins with the whole
    // of the other.
    size_t first = 0;
    while (first < shared && before.intervals[first] == after.intervals[first])
        ++first;
    // Lengths 100, 200, 300 becoming 100, 300 first differ at index 1, so interval 2 is named. If
    // the last one was deleted, `first` equals `shared`, which is still a valid index in `before`.
    if (before.intervals.size() == after.intervals.size() + 1)
        return "delete " + IntervalWords(first, before);
    if (first < shared && before.intervals.size() == after.intervals.size()) {
        if (before.intervals[first].on != after.intervals[first].on)
            return "switch " + IntervalWords(first, after);
        // The intervals differ but their `on` is equal, so the length must have changed.
        return "length of " + IntervalWords(first, after);
    }
    return "change " + trigger;
}

// The triggers of `from` that `to` does not hold, each matched at most
// once (two triggers may be equal).
std::vector<size_t> Unmatched(const Program& from, const Program& to)
{
    // With two equal triggers in `from` and one in `to`, the first uses up the match and the
    // second is reported.
    std::vector<bool> used(to.size(), false);
    std::vector<size_t> unmatched;
    for (size_t i = 0; i < from.size(); ++i) {
        size_t j = 0;
        while (j < to.size() && (used[j] || to[j] != from[i]))
            ++j;
        if (j < to.size())
            used[j] = true;
        else
            unmatched.push_back(i);
    }
    return unmatched;
}

}  // namespace

ProgramChange DescribeChange(const Program& before, const Program& after)
{
    const std::vector<size_t> gone = Unmatched(before, after);
    const std::vector<size_t> come = Unmatched(after, before);
    ProgramChange change;
    if (gone.size() > 1 || come.size() > 1) {
        change.words = "change the program";
        return change;
    }
    if (gone.size() == 1)
        change.before = gone.front();
    if (come.size() == 1)
        change.after = come.front();
    if (gone.size() == 1 && come.empty()) {
        change.words = "delete trigger " + TimeText(before[gone.front()].startMs);
    } else if (gone.empty() && come.size() == 1) {
        change.words = "insert trigger " + TimeText(after[come.front()].startMs);
    } else if (gone.size() == 1 && come.size() == 1) {
        change.words = TriggerChangeWords(before[gone.front()], after[come.front()]);
    } else {
        // Nothing is left over on either side: the programs hold the same triggers, at most in
        // another order. Both indexes stay kNone.
        change.words = "change the program";
    }
    return change;
}
