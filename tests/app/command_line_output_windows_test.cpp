// Where --help, --version and usage errors go on Windows when the caller
// redirected the editor's standard handles: into those files, as UTF-8 with
// Windows' line ends, and a write that fails is no success.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/command_line.h"
#include "app/command_line_output.h"
#include "app/command_line_output_windows.h"

namespace {

struct OutputCase {
    const char* name;
    CommandLineOutput kind;
    DWORD handle;  // where the text must go
};

class CommandLineOutputWindowsTest : public testing::TestWithParam<OutputCase> {
protected:
    void SetUp() override
    {
        wchar_t folder[MAX_PATH + 1];
        ASSERT_GT(GetTempPathW(MAX_PATH + 1, folder), 0u);
        m_path = std::wstring(folder) + L"tavlin output \u00fc\u65e5.txt";
        m_savedOutput = GetStdHandle(STD_OUTPUT_HANDLE);
        m_savedError = GetStdHandle(STD_ERROR_HANDLE);
    }

    void TearDown() override
    {
        SetStdHandle(STD_OUTPUT_HANDLE, m_savedOutput);
        SetStdHandle(STD_ERROR_HANDLE, m_savedError);
        if (m_file != INVALID_HANDLE_VALUE)
            CloseHandle(m_file);
        DeleteFileW(m_path.c_str());
    }

    // Opens the file as a caller's redirection would and puts it behind
    // `which`; the other standard handle leads nowhere.
    void Redirect(DWORD which, DWORD access)
    {
        m_file = CreateFileW(m_path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(m_file, INVALID_HANDLE_VALUE);
        SetStdHandle(STD_OUTPUT_HANDLE, nullptr);
        SetStdHandle(STD_ERROR_HANDLE, nullptr);
        SetStdHandle(which, m_file);
    }

    std::string Written()
    {
        std::string bytes(4096, '\0');
        DWORD count = 0;
        SetFilePointer(m_file, 0, nullptr, FILE_BEGIN);
        EXPECT_TRUE(ReadFile(m_file, bytes.data(), static_cast<DWORD>(bytes.size()), &count, nullptr));
        bytes.resize(count);
        return bytes;
    }

    std::wstring m_path;
    HANDLE m_file = INVALID_HANDLE_VALUE;
    HANDLE m_savedOutput = nullptr;
    HANDLE m_savedError = nullptr;
};

}  // namespace

TEST_P(CommandLineOutputWindowsTest, GoesToItsRedirectedHandleWithWindowsLineEnds)
{
    Redirect(GetParam().handle, GENERIC_READ | GENERIC_WRITE);
    ASSERT_TRUE(ShowCommandLineText("K\xC3\xBC" "che \xE6\x97\xA5\nsecond line\n", GetParam().kind));
    EXPECT_EQ(Written(), "K\xC3\xBC" "che \xE6\x97\xA5\r\nsecond line\r\n");
}

TEST_P(CommandLineOutputWindowsTest, AWriteThatFailsIsNoSuccess)
{
    Redirect(GetParam().handle, GENERIC_READ);
    EXPECT_FALSE(ShowCommandLineText("Tavlin Programmer Timer 2.02\n", GetParam().kind));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CommandLineOutputWindowsTest,
    testing::Values(OutputCase{"Answer", CommandLineOutput::Answer, STD_OUTPUT_HANDLE},
                    OutputCase{"Problem", CommandLineOutput::Problem, STD_ERROR_HANDLE}),
    [](const testing::TestParamInfo<OutputCase>& test) { return test.param.name; });

// A message box wraps lines itself, in a proportional font: the usage shows
// there unwrapped, one option a line.
TEST(CommandLineMessageBoxTest, ShowsTheUsageUnwrappedWithOneOptionALine)
{
    struct Case {
        std::string text;
        std::string shown;
    };
    const std::string usage =
        "Usage: tavlin.exe [FILE]\n"
        "Starts the Tavlin Programmer Timer editor with the program in FILE (a .tvl file), or with an "
        "empty program when no file is given.\n"
        "\n"
        "--help\tshow this help and exit\n"
        "--version\tshow the version and exit\n"
        "--\ttreat the arguments that follow as file names";
    const std::vector<Case> cases = {
        {UsageText("tavlin.exe"), usage},
        {"tavlin.exe: unknown option --bogus\n" + UsageText("tavlin.exe"),
         "tavlin.exe: unknown option --bogus\n" + usage},
        {VersionText(), "Tavlin Programmer Timer 2.02"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MessageBoxText(c.text), c.shown) << c.text;
}
