// Reading and replacing files with Windows' own calls, on real files in a
// scratch folder whose name is not ASCII: what the new file looks like, what
// is kept of the old one, that every failure leaves the old file as it was
// with nothing beside it, and what the reader refuses.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <windows.h>

#include <gtest/gtest.h>

#include "file/program_file_reader.h"
#include "file/safe_file_write.h"
#include "file/safe_file_write_windows.h"
#include "tests/file/program_description.h"
#include "tests/support/file_bytes.h"

namespace {

namespace fs = std::filesystem;
using file_test::DescribeProgram;
using file_test::MakeTrigger;

const std::string kOld = "the program the user had\r\n";
const std::string kNew = "the program the user saved, longer than the old one\r\n";

fs::path FromUtf8(const std::string& utf8) { return fs::u8path(utf8); }

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(FromUtf8(path), std::ios::binary) << bytes;
}

bool RunningUnderWine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

DWORD AttributesOf(const std::string& path)
{
    return GetFileAttributesW(FromUtf8(path).c_str());
}

class WindowsFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::random_device seed;
        m_folder = fs::temp_directory_path() / FromUtf8(u8"tavlin-w\u00f6che-\u65e5-" + std::to_string(seed()));
        ASSERT_TRUE(fs::create_directory(m_folder));
    }

    void TearDown() override
    {
        ReplaceBeforeReplaceHook(nullptr);
        ReplaceWindowsReplaceCalls(SystemWindowsReplaceCalls());
        for (const auto& entry : fs::directory_iterator(m_folder))
            SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    std::string PathOf(const std::string& name) const { return (m_folder / FromUtf8(name)).u8string(); }

    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_folder))
            names.push_back(entry.path().filename().u8string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path m_folder;
};

const std::string kWeek = u8"w\u00f6che-\u65e5.tvl";

TEST_F(WindowsFileTest, ANewFileWithANameThatIsNotAsciiGetsItsContentAndNothingBesideIt)
{
    ASSERT_TRUE(WriteFileSafely(PathOf(kWeek), kNew));
    EXPECT_EQ(ReadBytes(FromUtf8(PathOf(kWeek))), kNew);
    EXPECT_EQ(Files(), std::vector<std::string>{kWeek});
}

TEST_F(WindowsFileTest, TheTemporaryFileIsCompleteBeforeItTakesTheOldFilesPlace)
{
    const std::string path = PathOf(kWeek);
    WriteBytes(path, kOld);
    std::string seenTemporary;
    std::string temporaryBytes;
    std::string targetBytes;
    ReplaceBeforeReplaceHook([&](const std::string& temporary) {
        seenTemporary = temporary;
        temporaryBytes = ReadBytes(FromUtf8(temporary));
        targetBytes = ReadBytes(FromUtf8(path));
    });
    ASSERT_TRUE(WriteFileSafely(path, kNew));
    EXPECT_EQ(FromUtf8(seenTemporary).parent_path(), m_folder);
    EXPECT_EQ(temporaryBytes, kNew);
    EXPECT_EQ(targetBytes, kOld);
    EXPECT_EQ(ReadBytes(FromUtf8(path)), kNew);
    EXPECT_EQ(Files(), std::vector<std::string>{kWeek});
}

// ReplaceFileW carries the old file's attributes over; a plain move would
// drop them.
TEST_F(WindowsFileTest, AnExistingFileKeepsItsAttributes)
{
    const std::string path = PathOf(kWeek);
    WriteBytes(path, kOld);
    ASSERT_TRUE(SetFileAttributesW(FromUtf8(path).c_str(), FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(WriteFileSafely(path, kNew));
    EXPECT_EQ(ReadBytes(FromUtf8(path)), kNew);
    EXPECT_NE(AttributesOf(path) & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_EQ(Files(), std::vector<std::string>{kWeek});
}

TEST_F(WindowsFileTest, WhatCannotBeReplacedIsRefusedAndLeftAsItWas)
{
    struct Case {
        const char* name;
        std::function<std::string()> make;  // returns the path
    };
    const std::vector<Case> cases = {
        {"a read-only file", [&] {
             WriteBytes(PathOf("read-only.tvl"), kOld);
             SetFileAttributesW(FromUtf8(PathOf("read-only.tvl")).c_str(), FILE_ATTRIBUTE_READONLY);
             return PathOf("read-only.tvl");
         }},
        {"a folder", [&] {
             fs::create_directory(FromUtf8(PathOf("folder.tvl")));
             return PathOf("folder.tvl");
         }},
        {"a file in a folder that does not exist", [&] { return PathOf("missing/week.tvl"); }},
        {"a file under a path that is not a folder", [&] {
             WriteBytes(PathOf("plain"), kOld);
             return PathOf("plain") + "/week.tvl";
         }},
        {"a device", [] { return std::string("NUL"); }},
        {"a path that is not UTF-8", [&] { return PathOf("week") + "\xFF.tvl"; }},
        {"an empty path", [] { return std::string(); }},
    };
    for (const Case& c : cases) {
        const std::string path = c.make();
        const std::vector<std::string> before = Files();
        EXPECT_FALSE(WriteFileSafely(path, kNew)) << c.name;
        EXPECT_EQ(Files(), before) << c.name;
    }
    EXPECT_EQ(ReadBytes(FromUtf8(PathOf("read-only.tvl"))), kOld);
    EXPECT_EQ(ReadBytes(FromUtf8(PathOf("plain"))), kOld);
}

// The files of the scratch folder, apart from those Wine's ReplaceFileW
// (8.0) leaves: it first moves the old file to a name it made with
// GetTempFileNameW ("rf", one to four hex digits, ".tmp") and leaves that
// file behind when the move fails; Windows' own makes no such file.
std::vector<std::string> FilesApartFromWines(std::vector<std::string> files)
{
    if (!RunningUnderWine())
        return files;
    files.erase(std::remove_if(files.begin(), files.end(),
                               [](const std::string& name) {
                                   const bool wines = std::regex_match(name, std::regex("rf[0-9A-Fa-f]{1,4}\\.tmp"));
                                   if (wines)
                                       std::cout << "left by Wine's ReplaceFileW: " << name << "\n";
                                   return wines;
                               }),
                files.end());
    return files;
}

// Another program holds the file open and lets nobody write or delete it:
// first from the start, then only from the moment the temporary file is
// complete.
TEST_F(WindowsFileTest, AFileHeldByAnotherProgramIsLeftAsItWasWithNoTemporaryFile)
{
    const std::string path = PathOf(kWeek);
    WriteBytes(path, kOld);
    auto hold = [&] {
        return CreateFileW(FromUtf8(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    };

    HANDLE held = hold();
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(WriteFileSafely(path, kNew));
    CloseHandle(held);
    EXPECT_EQ(ReadBytes(FromUtf8(path)), kOld);
    EXPECT_EQ(FilesApartFromWines(Files()), std::vector<std::string>{kWeek});

    held = INVALID_HANDLE_VALUE;
    ReplaceBeforeReplaceHook([&](const std::string&) { held = hold(); });
    EXPECT_FALSE(WriteFileSafely(path, kNew));
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    CloseHandle(held);
    EXPECT_EQ(ReadBytes(FromUtf8(path)), kOld);
    EXPECT_EQ(FilesApartFromWines(Files()), std::vector<std::string>{kWeek});
}

// Another program reads the file and lets others delete it, as an editor
// or a backup program may: Windows lets ReplaceFileW replace it.
TEST_F(WindowsFileTest, AFileHeldWithDeleteSharingIsReplaced)
{
    const std::string path = PathOf(kWeek);
    WriteBytes(path, kOld);
    HANDLE held = CreateFileW(FromUtf8(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(WriteFileSafely(path, kNew));
    CloseHandle(held);
    EXPECT_EQ(ReadBytes(FromUtf8(path)), kNew);
    EXPECT_EQ(Files(), std::vector<std::string>{kWeek});
}

// What ReplaceFileW does to the disk before it returns each error, as its
// documentation and other programs' handles make it: nothing, the old file
// taken away, or the old file moved aside under a name of its own.
enum class BeforeError { kNothing, kOldFileGone, kOldFileAside };

struct InjectedReplace {
    const char* name;
    DWORD replaceError;
    BeforeError beforeError;
    DWORD moveError;  // of the move that may follow; 0 lets it run
    // What must be on disk after the save.
    bool saved;
    const char* target;  // "old", "new" or "" for no file
    bool temporaryKept;  // the temporary file holds the new program, and the caller is told its name
    bool oldAside;
};

TEST_F(WindowsFileTest, AFailedReplacementNeverLosesBothPrograms)
{
    const std::vector<InjectedReplace> cases = {
        {"1176: the old file gone, the new one moved into its place", ERROR_UNABLE_TO_MOVE_REPLACEMENT,
         BeforeError::kOldFileGone, 0, true, "new", false, false},
        {"1176, and the move fails too", ERROR_UNABLE_TO_MOVE_REPLACEMENT, BeforeError::kOldFileGone,
         ERROR_ACCESS_DENIED, false, "", true, false},
        {"1177: the old file aside, the new one moved into its place", ERROR_UNABLE_TO_MOVE_REPLACEMENT_2,
         BeforeError::kOldFileAside, 0, true, "new", false, true},
        {"1177, and the move fails too", ERROR_UNABLE_TO_MOVE_REPLACEMENT_2, BeforeError::kOldFileAside,
         ERROR_SHARING_VIOLATION, false, "", true, true},
        {"5: access denied, nothing changed", ERROR_ACCESS_DENIED, BeforeError::kNothing, 0, false, "old",
         false, false},
        {"32: held by another program, nothing changed", ERROR_SHARING_VIOLATION, BeforeError::kNothing, 0,
         false, "old", false, false},
        {"an error after the old file went", ERROR_ACCESS_DENIED, BeforeError::kOldFileGone, 0, true, "new",
         false, false},
        {"ERROR_INVALID_FUNCTION: no ReplaceFileW on this volume, moved instead", ERROR_INVALID_FUNCTION,
         BeforeError::kNothing, 0, true, "new", false, false},
        {"ERROR_NOT_SUPPORTED: moved instead", ERROR_NOT_SUPPORTED, BeforeError::kNothing, 0, true, "new",
         false, false},
        {"ERROR_INVALID_FUNCTION, and the move fails", ERROR_INVALID_FUNCTION, BeforeError::kNothing,
         ERROR_ACCESS_DENIED, false, "old", false, false},
    };
    const std::string aside = "week.tvl.old";
    for (const InjectedReplace& c : cases) {
        const std::string path = PathOf(kWeek);
        WriteBytes(path, kOld);
        ReplaceCalls calls = SystemWindowsReplaceCalls();
        const ReplaceCalls system = calls;
        calls.replaceFile = [&](const std::wstring& replaced, const std::wstring&) -> unsigned long {
            if (c.beforeError == BeforeError::kOldFileGone) {
                EXPECT_TRUE(DeleteFileW(replaced.c_str())) << c.name;
            }
            if (c.beforeError == BeforeError::kOldFileAside) {
                EXPECT_TRUE(MoveFileW(replaced.c_str(), FromUtf8(PathOf(aside)).c_str())) << c.name;
            }
            return c.replaceError;
        };
        calls.moveFile = [&](const std::wstring& from, const std::wstring& to) -> unsigned long {
            return c.moveError != 0 ? c.moveError : system.moveFile(from, to);
        };
        ReplaceWindowsReplaceCalls(calls);

        std::string keptAt = "not cleared";
        EXPECT_EQ(WriteFileSafely(path, kNew, keptAt), c.saved) << c.name;

        std::vector<std::string> expected;
        if (*c.target != '\0') {
            expected.push_back(kWeek);
            EXPECT_EQ(ReadBytes(FromUtf8(path)), std::string(c.target) == "new" ? kNew : kOld) << c.name;
        }
        if (c.oldAside) {
            expected.push_back(aside);
            EXPECT_EQ(ReadBytes(FromUtf8(PathOf(aside))), kOld) << c.name;
        }
        if (c.temporaryKept) {
            ASSERT_FALSE(keptAt.empty()) << c.name;
            EXPECT_EQ(FromUtf8(keptAt).parent_path(), m_folder) << c.name;
            EXPECT_EQ(ReadBytes(FromUtf8(keptAt)), kNew) << c.name;
            expected.push_back(FromUtf8(keptAt).filename().u8string());
        } else {
            EXPECT_EQ(keptAt, "") << c.name;
        }
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Files(), expected) << c.name;

        ReplaceWindowsReplaceCalls(system);
        for (const auto& entry : fs::directory_iterator(m_folder))
            fs::remove(entry.path());
    }
}

TEST_F(WindowsFileTest, TheReaderReadsAProgramFileWhoseNameIsNotAscii)
{
    WriteBytes(PathOf(kWeek),
               "<TavlinTimer version=\"100\" device=\"20637\">\r\n"
               "\t<Trigger output=\"0\" type=\"rtc\" days=\"254\" ms=\"1000\">\r\n"
               "\t\t<Interval state=\"1\" ms=\"5\"/>\r\n"
               "\t</Trigger>\r\n"
               "</TavlinTimer>\r\n");
    Program program;
    ASSERT_TRUE(ReadProgramFileAt(PathOf(kWeek), program));
    EXPECT_EQ(DescribeProgram(program), DescribeProgram({MakeTrigger(254, 1000, {{true, 5}})}));
}

// What is not a regular file is refused without waiting: a device, a folder.
TEST_F(WindowsFileTest, TheReaderRefusesWhatIsNotARegularFile)
{
    for (const std::string& path : {std::string("NUL"), std::string("\\\\.\\NUL"), m_folder.u8string()}) {
        Program program;
        EXPECT_FALSE(ReadProgramFileAt(path, program)) << path;
        EXPECT_TRUE(program.empty()) << path;
    }
}

}  // namespace
