// The copy of an unsaved program: read back as written, and refused, never
// read as another program, when it is cut short or changed.
#include <string>

#include <gtest/gtest.h>

#include "file/unsaved_copies.h"

namespace {

const UnsavedProgram kUnsaved = {
    {{3'600'000, 0x3E, {{true, 3'600'000}, {false, 30'000}}}, {66'600'000, 0xFE, {}}},
    "/home/user/my programs/week.tvl",
    1'799'000'000,
};

TEST(UnsavedCopy, ReadsBackWhatWasWritten)
{
    for (const std::string& fileName : {kUnsaved.fileName, std::string(), std::string("a\nb.tvl")}) {
        UnsavedProgram unsaved = kUnsaved;
        unsaved.fileName = fileName;
        UnsavedProgram read;
        ASSERT_TRUE(ParseUnsavedCopy(FormatUnsavedCopy(unsaved), read)) << fileName;
        EXPECT_EQ(read.program, unsaved.program);
        EXPECT_EQ(read.fileName, fileName);
        EXPECT_EQ(read.writtenAt, unsaved.writtenAt);
    }
}

// Every copy cut short is refused, as is one with a byte more or changed in
// its counts.
TEST(UnsavedCopy, ACopyCutShortOrChangedIsRefused)
{
    const std::string bytes = FormatUnsavedCopy(kUnsaved);
    for (size_t length = 0; length < bytes.size(); ++length) {
        UnsavedProgram read;
        EXPECT_FALSE(ParseUnsavedCopy(bytes.substr(0, length), read)) << length;
    }
    UnsavedProgram read;
    EXPECT_FALSE(ParseUnsavedCopy(bytes + "\r\n", read));
    std::string changed = bytes;
    changed.replace(changed.find("file 31"), 7, "file 30");
    EXPECT_FALSE(ParseUnsavedCopy(changed, read));
    EXPECT_FALSE(ParseUnsavedCopy("TavlinUnsaved 2\n" + bytes.substr(16), read));
}

}  // namespace
