// The arguments as the system gives them: bytes, which the parser requires
// to be UTF-8.
#include "app/command_line_arguments.h"

std::vector<std::string> CommandLineArguments(int argc, char** argv)
{
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}
