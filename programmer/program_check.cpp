// The checks of the Program command.
#include "programmer/program_check.h"

#include <string>

#include "programmer/device_image.h"

// Each check runs only when those before it found nothing, so the caller gets a single problem,
// and the memory check sees only programs whose values have passed.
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
    // The length follows from the two counts alone, so the fit is known without encoding an image.
    const size_t length = DeviceImageLength(program.size(), intervals);
    // An image of exactly kDeviceMemorySize bytes passes; past this test the length is larger, so
    // the subtraction below cannot wrap.
    if (length > kDeviceMemorySize) {
        ProgramProblem memory{ProblemPlace::kProgram,
                              "Memory usage exceeds device memory size. Unable to program."};
        memory.detail = std::to_string(length) + " of " + std::to_string(kDeviceMemorySize) +
                        " bytes: " + std::to_string(length - kDeviceMemorySize) +
                        " bytes over the device's " + std::to_string(kDeviceMemorySize) + ".";
        return memory;
    }
    return {};
}
