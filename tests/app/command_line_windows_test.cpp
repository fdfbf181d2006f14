// The editor's command line as Windows gives it: UTF-16, split by
// CommandLineToArgvW's rules, then read by the shared parser.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/command_line.h"
#include "app/command_line_arguments_windows.h"

namespace {

using Action = CommandLine::Action;

// Splits whole UTF-16 command lines into UTF-8 arguments and passes these on to ParseCommandLine,
// so that each row checks both steps together. The program's name stands in the line but not among
// the expected arguments. Text that is not valid UTF-16 must end as a refusal by the parser.
struct WindowsCommandLineCase {
    const char* name;
    std::wstring commandLine;
    std::vector<std::string> arguments;  // not compared when empty for a refused line
    Action action;
};

class WindowsCommandLineTest : public testing::TestWithParam<WindowsCommandLineCase> {};

}  // namespace

TEST_P(WindowsCommandLineTest, SplitsConvertsAndParses)
{
    const WindowsCommandLineCase& example = GetParam();
    const std::vector<std::string> arguments = ArgumentsOfWindowsCommandLine(example.commandLine.c_str());
    // A refused row that lists arguments still has them compared, as QuoteAfterBackslashes does;
    // an accepted row with an empty list, such as ProgramOnly, must really yield none.
    if (example.action != Action::Refuse || !example.arguments.empty()) {
        EXPECT_EQ(arguments, example.arguments);
    }
    EXPECT_EQ(ParseCommandLine(arguments).action, example.action);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, WindowsCommandLineTest,
    testing::Values(
        WindowsCommandLineCase{"ProgramOnly", L"tavlin.exe", {}, Action::StartEditor},
        WindowsCommandLineCase{"QuotedProgramAndFile",
                               L"\"C:\\Program Files\\Tavlin\\tavlin.exe\" \"C:\\Users\\ann\\w\u00f6che \u65e5.tvl\"",
                               {"C:\\Users\\ann\\w\xC3\xB6" "che \xE6\x97\xA5.tvl"}, Action::StartEditor},
        WindowsCommandLineCase{"LetterBeyondTheBasicPlane", L"tavlin.exe \U0001F552.tvl",
                               {"\xF0\x9F\x95\x92.tvl"}, Action::StartEditor},
        WindowsCommandLineCase{"QuoteAfterBackslashes", L"tavlin.exe \"a\\\\\" b", {"a\\", "b"}, Action::Refuse},
        WindowsCommandLineCase{"Version", L"tavlin.exe --version", {"--version"}, Action::ShowVersion},
        WindowsCommandLineCase{"UnpairedSurrogate", std::wstring(L"tavlin.exe a") + L'\xD800' + L".tvl", {},
                               Action::Refuse},
        WindowsCommandLineCase{"SurrogatesInTheWrongOrder",
                               std::wstring(L"tavlin.exe ") + L'\xDC00' + L'\xD800' + L".tvl", {},
                               Action::Refuse}),
    [](const testing::TestParamInfo<WindowsCommandLineCase>& test) { return test.param.name; });
