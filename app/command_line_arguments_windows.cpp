// The arguments as Windows keeps them, in UTF-16: main's argv would hold
// them in the ANSI code page, which cannot name every file.
#include "app/command_line_arguments.h"

#include "app/command_line_arguments_windows.h"

#include <climits>
#include <cwchar>

#include <windows.h>
#include <shellapi.h>

namespace {

// Not UTF-8 at all, so that the parser refuses the argument it stands for.
const std::string kNotText = "\xFF";

std::string Utf8Of(const wchar_t* text)
{
    const std::size_t length = std::wcslen(text);
    if (length == 0)
        return std::string();
    if (length > static_cast<std::size_t>(INT_MAX))
        return kNotText;
    const int size = static_cast<int>(length);
    const int bytes = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, size, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0)
        return kNotText;
    std::string utf8(static_cast<std::size_t>(bytes), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, size, utf8.data(), bytes, nullptr, nullptr) != bytes)
        return kNotText;
    return utf8;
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
