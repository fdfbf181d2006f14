// The largest program the editor opens.
#include "file/program_size_limit.h"

namespace {

std::size_t IntervalsOf(const Program& program)
{
    std::size_t intervals = 0;
    for (const ProgramTrigger& trigger : program)
        intervals += trigger.intervals.size();
    return intervals;
}

// 3000 as "3,000".
std::string WithThousands(std::size_t number)
{
    std::string digits = std::to_string(number);
    // Works from the right, so a comma put in never shifts the places still to come: 1234567
    // becomes 1234,567, then 1,234,567.
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, ",");
    return digits;
}

std::string Counted(std::size_t count, const char* one, const char* many)
{
    // Zero takes the plural: "0 triggers", "1 trigger".
    return WithThousands(count) + " " + (count == 1 ? one : many);
}

}  // namespace

std::size_t TimerBytesOf(const Program& program)
{
    // Two triggers with three intervals each take 7 + 8 + 12 = 27; an empty program still takes 7.
    return 7 + 4 * program.size() + 2 * IntervalsOf(program);
}

std::string SizeRefusal(const Program& program)
{
    // The sum is always odd, so 1269 bytes is the most that opens and 1271 the least refused.
    if (TimerBytesOf(program) <= kMostBytesOpened)
        return {};
    // 315 triggers alone take 1267 bytes, so their intervals are named too; 316 take 1271 and are
    // named alone.
    std::string holds = Counted(program.size(), "trigger", "triggers");
    // The intervals are named where the triggers alone would fit.
    if (7 + 4 * program.size() <= kMostBytesOpened)
        holds += " with " + Counted(IntervalsOf(program), "interval", "intervals");
    return "This file holds " + holds + "; the timer holds at most " +
           std::to_string(kTimerMemory) + " bytes.";
}

std::string FileSizeRefusal()
{
    // No counts here, unlike SizeRefusal: reading stopped before the whole program was known.
    return "This file holds more than the editor opens; the timer holds at most " +
           std::to_string(kTimerMemory) + " bytes.";
}

std::string FileSizeRefusalDetail()
{
    // The second limit comes to 633 lines of 257 bytes, shown as "162,681".
    return "The editor opens programs of up to " + WithThousands(kMostBytesOpened) +
           " bytes; this file goes on beyond " + WithThousands(kMostFileBytesRead) +
           " bytes of text, and was not read further.";
}

std::string SizeRefusalDetail(const Program& program)
{
    return "The editor opens programs of up to " + WithThousands(kMostBytesOpened) +
           " bytes; this one takes " + WithThousands(TimerBytesOf(program)) + " bytes.";
}
