// Readable text of a program for test failure messages, made independently
// of the file writer so that a writer fault cannot hide a reader fault.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "program/program.h"

namespace file_test {

inline std::string DescribeProgram(const Program& program)
{
    std::string text;
    for (const ProgramTrigger& trigger : program) {
        text += "[days " + std::to_string(trigger.days) + " at " + std::to_string(trigger.startMs) + ":";
        for (const ProgramInterval& interval : trigger.intervals) {
            text += interval.on ? " ON " : " OFF ";
            text += std::to_string(interval.durationMs);
        }
        text += "]";
    }
    return text.empty() ? "(empty)" : text;
}

inline ProgramTrigger MakeTrigger(uint8_t days, uint32_t startMs, std::vector<ProgramInterval> intervals = {})
{
    ProgramTrigger trigger;
    trigger.days = days;
    trigger.startMs = startMs;
    trigger.intervals = std::move(intervals);
    return trigger;
}

}  // namespace file_test
