// Command-line answers on a terminal: standard output and standard error.
#include "app/command_line_output.h"

#include <cstdio>

bool ShowCommandLineText(const std::string& text, CommandLineOutput kind)
{
    std::FILE* stream = kind == CommandLineOutput::Answer ? stdout : stderr;
    return std::fputs(text.c_str(), stream) >= 0 && std::fflush(stream) == 0;
}
