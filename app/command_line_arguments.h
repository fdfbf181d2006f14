// The arguments the editor was started with, as the command line parser
// takes them; one implementation per platform.
#pragma once

#include <string>
#include <vector>

// The arguments after the program name, each as UTF-8 (see
// ParseCommandLine); `argc` and `argv` are main's.
std::vector<std::string> CommandLineArguments(int argc, char** argv);
