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

// Another program holds the file open and lets nobody write it: first from
// the start, then only from the moment the temporary file is complete.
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
    EXPECT_EQ(Files(), std::vector<std::string>{kWeek});

    held = INVALID_HANDLE_VALUE;
    ReplaceBeforeReplaceHook([&](const std::string&) { held = hold(); });
    EXPECT_FALSE(WriteFileSafely(path, kNew));
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    CloseHandle(held);
    EXPECT_EQ(ReadBytes(FromUtf8(path)), kOld);
    std::vector<std::string> files = Files();
    if (RunningUnderWine()) {
        // Wine's ReplaceFileW (8.0) first moves the old file to a name it
        // made with GetTempFileNameW ("rf", one to four hex digits, ".tmp")
        // and leaves that file behind when the move fails; Windows' own
        // makes no such file.
        files.erase(std::remove_if(files.begin(), files.end(),
                                   [](const std::string& name) {
                                       const bool wines = std::regex_match(name, std::regex("rf[0-9A-Fa-f]{1,4}\\.tmp"));
                                       if (wines)
                                           std::cout << "left by Wine's ReplaceFileW: " << name << "\n";
                                       return wines;
                                   }),
                    files.end());
    }
    EXPECT_EQ(files, std::vector<std::string>{kWeek});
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
