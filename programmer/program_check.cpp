// The checks of the Program command.
#include "programmer/program_check.h"

#include "programmer/device_image.h"

std::string FindProgrammingProblem(const Program& program)
{
    if (program.empty())
        return "Please insert at least 1 trigger before programming.";
    for (const ProgramTrigger& trigger : program)
        if (trigger.intervals.empty())
            return "Every trigger must have at least 1 interval.";
    // The timer would silently read a cut value: a ten-hour interval as
    // 54 minutes, a late start as other weekdays.
    for (const ProgramTrigger& trigger : program)
        for (const ProgramInterval& interval : trigger.intervals)
            if (!FitsIntervalRecord(interval.durationMs))
                return "Every interval must be shorter than 09:06:08. Unable to program.";
    for (const ProgramTrigger& trigger : program)
        if (!FitsStartRecord(trigger.startMs))
            return "Every trigger must start before 24:00:00. Unable to program.";
    size_t intervals = 0;
    for (const ProgramTrigger& trigger : program)
        intervals += trigger.intervals.size();
    if (DeviceImageLength(program.size(), intervals) > kDeviceMemorySize)
        return "Memory usage exceeds device memory size. Unable to program.";
    return {};
}
