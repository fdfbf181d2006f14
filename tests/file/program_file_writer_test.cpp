// Tests of the program file writer: its exact bytes, and that the reader
// gives back every program it writes.
#include "file/program_file_writer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "file/program_file_reader.h"
#include "tests/file/program_description.h"

namespace {

using file_test::DescribeProgram;
using file_test::MakeTrigger;

std::string ReadFixture(const std::string& name)
{
    std::ifstream in(std::string(TAVLIN_FILE_FIXTURES) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ProgramFileWriter, WritesTheFormatByteForByte)
{
    // Extremes of every number, a trigger without intervals and one ON and
    // one OFF interval per trigger.
    const Program program{
        MakeTrigger(0, 0),
        MakeTrigger(62, 66600000, {{true, 3600000}, {false, 30000}}),
        MakeTrigger(255, 4294967295u, {{true, 4294967295u}, {false, 0}}),
    };
    EXPECT_EQ(FormatProgramFile(program), ReadFixture("three_triggers.tvl"));
}

TEST(ProgramFileWriter, WritesAnEmptyProgramAsHeaderAndFooter)
{
    EXPECT_EQ(FormatProgramFile({}), "<TavlinTimer version=\"100\" device=\"20637\">\r\n</TavlinTimer>\r\n");
    Program readBack;
    ASSERT_TRUE(ParseProgramFile(FormatProgramFile({}), readBack));
    EXPECT_TRUE(readBack.empty());
}

uint32_t RandomMs(std::mt19937& random)
{
    // Extremes often, otherwise any value or a value within a day.
    switch (random() % 5) {
    case 0:
        return 0;
    case 1:
        return 4294967295u;
    case 2:
        return static_cast<uint32_t>(random() % 86400000);
    default:
        return static_cast<uint32_t>(random());
    }
}

Program RandomProgram(std::mt19937& random)
{
    Program program(random() % 6);
    for (ProgramTrigger& trigger : program) {
        switch (random() % 4) {
        case 0:
            trigger.days = 0;
            break;
        case 1:
            trigger.days = 255;
            break;
        default:
            trigger.days = static_cast<uint8_t>(random());
        }
        trigger.startMs = RandomMs(random);
        trigger.intervals.resize(random() % 5);  // some triggers without intervals
        for (ProgramInterval& interval : trigger.intervals) {
            interval.on = random() % 2 == 1;
            interval.durationMs = RandomMs(random);
        }
    }
    return program;
}

TEST(ProgramFileWriter, ReaderGivesBackWhatWasWritten)
{
    std::mt19937 random(20637);
    for (int i = 0; i < 500; ++i) {
        const Program program = RandomProgram(random);
        Program readBack;
        ASSERT_TRUE(ParseProgramFile(FormatProgramFile(program), readBack)) << DescribeProgram(program);
        ASSERT_EQ(DescribeProgram(readBack), DescribeProgram(program));
    }
}

}  // namespace
