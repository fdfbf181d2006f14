// Reading the editor's command line: what each kind of argument list starts,
// answers or refuses.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/command_line.h"

namespace {

using Action = CommandLine::Action;

// One row of the table. `fileToOpen` is compared in every row, so it stays empty where the action
// opens no file, even if the arguments name one, as in {"week.tvl", "--help"}.
struct CommandLineCase {
    const char* name;
    std::vector<std::string> arguments;
    Action action;
    std::string fileToOpen;
};

class CommandLineTest : public testing::TestWithParam<CommandLineCase> {};

}  // namespace

TEST_P(CommandLineTest, StartsAnswersOrRefuses)
{
    const CommandLineCase& example = GetParam();
    const CommandLine result = ParseCommandLine(example.arguments);
    EXPECT_EQ(result.action, example.action);
    EXPECT_EQ(result.fileToOpen, example.fileToOpen);
    // Ties the message to the action both ways: a refusal must come with a text for the user, and
    // a start or an answer must leave `problem` empty.
    EXPECT_EQ(result.problem.empty(), example.action != Action::Refuse) << result.problem;
}

// The names become part of the test names, so they must be unique and plain letters or digits. The
// byte rows probe the edges of UTF-8: C0 AF, E0 80 AF and F0 80 80 AF all spell "/" (2F) in too
// many bytes, E0 A0 80 is U+0800, the first letter that needs three, ED A0 80 is U+D800 and F4 90
// 80 80 is U+110000. "etc" is a literal of its own because its "e" would be read as another hex
// digit. The NUL row passes the length 9, without which the string would end at "pr".
INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineTest,
    testing::Values(
        CommandLineCase{"Nothing", {}, Action::StartEditor, ""},
        CommandLineCase{"OneFile", {"week.tvl"}, Action::StartEditor, "week.tvl"},
        CommandLineCase{"FolderAndSpaces", {"../my programs/week 2.tvl"}, Action::StartEditor,
                        "../my programs/week 2.tvl"},
        CommandLineCase{"NonAsciiName", {"pr\xC3\xB8ve fil.tvl"}, Action::StartEditor,
                        "pr\xC3\xB8ve fil.tvl"},
        CommandLineCase{"FourByteLetter", {"\xF0\x9F\x95\x92.tvl"}, Action::StartEditor,
                        "\xF0\x9F\x95\x92.tvl"},
        CommandLineCase{"LoneDashIsAName", {"-"}, Action::StartEditor, "-"},
        CommandLineCase{"DashedNameAfterDoubleDash", {"--", "--version"}, Action::StartEditor,
                        "--version"},
        CommandLineCase{"Help", {"--help"}, Action::ShowHelp, ""},
        CommandLineCase{"Version", {"--version"}, Action::ShowVersion, ""},
        CommandLineCase{"HelpWinsOverAFile", {"week.tvl", "--help"}, Action::ShowHelp, ""},
        CommandLineCase{"FirstOfHelpAndVersion", {"--version", "--help"}, Action::ShowVersion, ""},
        CommandLineCase{"UnknownOption", {"--verbose"}, Action::Refuse, ""},
        CommandLineCase{"ShortOption", {"-h"}, Action::Refuse, ""},
        CommandLineCase{"ToolkitOption", {"--display=:1", "week.tvl"}, Action::Refuse, ""},
        CommandLineCase{"UnknownOptionBesideHelp", {"--help", "--bogus"}, Action::Refuse, ""},
        CommandLineCase{"TwoFiles", {"a.tvl", "b.tvl"}, Action::Refuse, ""},
        CommandLineCase{"EmptyName", {""}, Action::Refuse, ""},
        // A file name is the system's bytes, UTF-8 or not (old USB sticks,
        // archives); an option is text.
        CommandLineCase{"Latin1Name", {"pr\xF8ve.tvl"}, Action::StartEditor, "pr\xF8ve.tvl"},
        CommandLineCase{"CutSequenceName", {"pr\xC3"}, Action::StartEditor, "pr\xC3"},
        CommandLineCase{"Latin1NameAfterDoubleDash", {"--", "-pr\xF8ve.tvl"}, Action::StartEditor,
                        "-pr\xF8ve.tvl"},
        CommandLineCase{"Latin1Option", {"--pr\xF8ve"}, Action::Refuse, ""},
        CommandLineCase{"NulInName", {std::string("pr\0ve.tvl", 9)}, Action::Refuse, ""},
        CommandLineCase{"CutSequence", {"--pr\xC3"}, Action::Refuse, ""},
        CommandLineCase{"OverlongSlash", {"--\xC0\xAF" "etc"}, Action::Refuse, ""},
        CommandLineCase{"OverlongThreeByteSlash", {"--\xE0\x80\xAF" "etc"}, Action::Refuse, ""},
        CommandLineCase{"OverlongFourByteSlash", {"--\xF0\x80\x80\xAF" "etc"}, Action::Refuse, ""},
        CommandLineCase{"LowestThreeByteLetter", {"\xE0\xA0\x80.tvl"}, Action::StartEditor,
                        "\xE0\xA0\x80.tvl"},
        CommandLineCase{"Surrogate", {"--\xED\xA0\x80"}, Action::Refuse, ""},
        CommandLineCase{"BeyondUnicode", {"--\xF4\x90\x80\x80"}, Action::Refuse, ""}),
    [](const testing::TestParamInfo<CommandLineCase>& test) { return test.param.name; });

// The version is spelled out here and again in the message box test for Windows, which expects it
// without the line end; a new version number changes both.
TEST(CommandLineTexts, VersionIsProductNameAndProjectVersion)
{
    EXPECT_EQ(VersionText(), "Tavlin Programmer Timer 2.02\n");
}

TEST(CommandLineTexts, UsageNamesTheProgramAndEveryOption)
{
    const std::string usage = UsageText("tavlin");
    // Searching backwards from position 0 can match only at the very start, so this checks a
    // prefix, not a mention further down.
    EXPECT_EQ(usage.rfind("Usage: tavlin [FILE]\n", 0), 0u) << usage;
    // The two spaces before and the one after pin the option to its own row: a bare "--" would
    // also be found inside "--help".
    for (const char* option : {"--help", "--version", "--"})
        EXPECT_NE(usage.find(std::string("  ") + option + " "), std::string::npos) << option;
}
