// The arguments as Windows keeps them, in UTF-16: main's argv would hold
// them in the ANSI code page, which cannot name every file.
#include "app/command_line_arguments.h"

#include "app/command_line_arguments_windows.h"

#include <windows.h>
#include <shellapi.h>

#include "file/wide_path_windows.h"

namespace {

// No name at all (no file name holds a NUL), so that the parser refuses the
// argument it stands for: UTF-16 that is not well formed names no file.
const std::string kNotText(1, '\0');

std::string Utf8Of(const wchar_t* text)
{
    std::string utf8;
    if (*text == L'\0')
        return utf8;
    return FromWidePath(text, utf8) ? utf8 : kNotText;
}

}  // namespace

std::vector<std::string> ArgumentsOfWindowsCommandLine(const wchar_t* commandLine)
{
    int count = 0;
    LPWSTR* words = CommandLineToArgvW(commandLine, &count);
    if (words == nullptr)
        return {kNotText};
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i)
        arguments.push_back(Utf8Of(words[i]));
    LocalFree(words);
    return arguments;
}

std::vector<std::string> CommandLineArguments(int, char**)
{
    return ArgumentsOfWindowsCommandLine(GetCommandLineW());
}
