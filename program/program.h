// A program as plain values: what the trigger panels hold, in the order the
// trigger column shows them. The device image and the program file are made
// from this, and the file reader yields it.
#pragma once

#include <cstdint>
#include <vector>

#include "program/week_days.h"

struct ProgramInterval {
    bool on = false;
    uint32_t durationMs = 0;

    bool operator==(const ProgramInterval& other) const
    {
        return on == other.on && durationMs == other.durationMs;
    }
    bool operator!=(const ProgramInterval& other) const { return !(*this == other); }
};

struct ProgramTrigger {
    uint32_t startMs = 0;  // time of day, milliseconds since midnight
    uint8_t days = kEveryDay;  // the DayBit of each day it starts on
    std::vector<ProgramInterval> intervals;

    bool operator==(const ProgramTrigger& other) const
    {
        return startMs == other.startMs && days == other.days && intervals == other.intervals;
    }
    bool operator!=(const ProgramTrigger& other) const { return !(*this == other); }
};

using Program = std::vector<ProgramTrigger>;
