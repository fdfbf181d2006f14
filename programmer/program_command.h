// The Program command: checks a program and sends its device image through
// the screen programmer.
#pragma once

#include "program/program.h"
#include "program/program_problems.h"

class wxWindow;

// Sends the program, or shows the user why it cannot be sent, over
// `parent`. Returns the problem that stopped it (its place is kNone when the
// program was handed to the screen programmer), so that the caller can lead
// the user to the value at fault.
ProgramProblem RunProgramCommand(wxWindow* parent, const Program& program);
