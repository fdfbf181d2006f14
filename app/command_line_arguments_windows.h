// Splitting a Windows command line into UTF-8 arguments.
#pragma once

#include <string>
#include <vector>

// The arguments after the program name in `commandLine` (as GetCommandLineW
// gives it), split as CommandLineToArgvW splits them and converted from
// UTF-16 to UTF-8. An argument that is not well-formed UTF-16 (an unpaired
// surrogate) becomes one that is not UTF-8, which the parser refuses.
std::vector<std::string> ArgumentsOfWindowsCommandLine(const wchar_t* commandLine);
