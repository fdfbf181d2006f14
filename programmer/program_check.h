// What makes a program impossible to send to the timer.
#pragma once

#include "program/program.h"
#include "program/program_problems.h"

// The first problem found, in this order: no trigger, a trigger without
// intervals, an interval too long for its record, a start time past the end
// of the day, an image too big for the memory. Its place is kNone when the
// program can be sent.
ProgramProblem LocateProgrammingProblem(const Program& program);
