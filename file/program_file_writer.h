// Writes a program in the program file format (.tvl).
#pragma once

#include <string>

#include "program/program.h"

// The exact bytes of the program file for `program`: the header, for each
// trigger its start line, one line per interval and its end line, then the
// footer; every line ends with CR LF.
std::string FormatProgramFile(const Program& program);
