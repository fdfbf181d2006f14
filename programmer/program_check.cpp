// The checks of the Program command.
#include "programmer/program_check.h"

#include "programmer/device_image.h"

ProgramProblem LocateProgrammingProblem(const Program& program)
{
    if (program.empty())
        return {ProblemPlace::kProgram, "Please insert at least 1 trigger before programming."};
    ProgramProblem problem = FindValueProblem(program);
    if (problem.place != ProblemPlace::kNone)
        return problem;
    size_t intervals = 0;
    for (const ProgramTrigger& trigger : program)
        intervals += trigger.intervals.size();
    if (DeviceImageLength(program.size(), intervals) > kDeviceMemorySize)
        return {ProblemPlace::kProgram,
                "Memory usage exceeds device memory size. Unable to program."};
    return {};
}
