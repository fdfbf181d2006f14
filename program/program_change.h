// What one step of the program's history changed, in words a screen reader
// speaks after "Undo: " or "Redo: " ("delete trigger 07:00:00"), and which
// trigger it was on either side, so that the focus can stay with it.
#pragma once

#include <cstddef>
#include <string>

#include "program/program.h"

struct ProgramChange {
    static constexpr size_t kNone = static_cast<size_t>(-1);

    std::string words;
    size_t before = kNone;  // the trigger's index in the program before, if it was there
    size_t after = kNone;   // and after, if it is there
};

// The change from `before` to `after`, two programs of one history.
ProgramChange DescribeChange(const Program& before, const Program& after);
