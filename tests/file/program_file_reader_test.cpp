// Tests of the program file reader: which files it accepts and what they yield.
#include "file/program_file_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "tests/file/program_description.h"

namespace {

using file_test::DescribeProgram;
using file_test::MakeTrigger;

// Without its CR LF the header is 42 characters long, which is why the length cases append 213
// spaces to reach 255 characters (accepted) and 214 to reach 256 (rejected). Cases that need a
// different version, device or spelling write the header out in full.
const std::string kHeader = "<TavlinTimer version=\"100\" device=\"20637\">\r\n";
// The reader wants this line to the letter: cases with a leading tab, a trailing space, lower case
// or a second CR before the LF are all rejected. Only the line end may be missing or cut short.
// What comes after the footer is ignored, even a line that is too long.
const std::string kFooter = "</TavlinTimer>\r\n";
// A trigger start line that yields kTrigger.
const std::string kStart = "\t<Trigger output=\"0\" type=\"rtc\" days=\"254\" ms=\"1000\">\r\n";
// The single leading tab matters here. Start and interval lines may be indented in other ways or
// not at all, but an end line with two tabs, no tab or a space in its place is rejected.
const std::string kEnd = "\t</Trigger>\r\n";
// Must stay in step with kStart: days 254, start 1000 and, through the default argument of
// MakeTrigger, no intervals. Changing one without the other fails each accepted case that expects
// kTrigger.
const ProgramTrigger kTrigger = MakeTrigger(254, 1000);

// A file holding one trigger whose start line is `start` (without line end).
std::string WithStart(const std::string& start)
{
    // Everything around `start` is known to be acceptable, so the outcome depends on that line
    // alone. The line must also move the reader on to the interval level, since kEnd directly
    // after the header is rejected.
    return kHeader + start + "\r\n" + kEnd + kFooter;
}

// Takes the eight-bit value that is left after reading, not the number in the file. The file
// number may go up to 65535 and keeps its low eight bits: 256 gives 0, while 511 and 65535 both
// give 255.
ProgramTrigger TriggerWithDays(uint8_t days) { return MakeTrigger(days, 1000); }
// Keeps the days of kStart, so that the start time is the only difference. The full range of
// uint32_t is allowed, up to 4294967295; one more is rejected instead of wrapping to 0.
ProgramTrigger TriggerStartingAt(uint32_t startMs) { return MakeTrigger(254, startMs); }

// A file holding kTrigger with one interval line `interval` (without line end).
std::string WithInterval(const std::string& interval)
{
    // `interval` may hold line ends of its own, as in duration_extremes, and then stands for
    // several lines. An empty string gives a blank line, which is rejected, and a trailing CR in
    // it comes before the CR LF added here.
    return kHeader + kStart + interval + "\r\n" + kEnd + kFooter;
}

// The counterpart of WithInterval: the whole program expected from such a file, a single trigger
// with the days and start time of kStart and the given intervals in file order.
Program WithIntervals(std::vector<ProgramInterval> intervals)
{
    return {MakeTrigger(254, 1000, std::move(intervals))};
}

// An interval line of exactly `length` characters: spaces after the tag.
std::string IntervalLineOfLength(std::size_t length)
{
    // The tag with its two tabs is 30 characters, so a length of 255 adds 225 spaces. Text after
    // the duration is ignored, which leaves the length as the only thing that can get such a line
    // rejected.
    std::string line = "\t\t<Interval state=\"1\" ms=\"5\"/>";
    // A `length` below 30 would cut the tag instead of padding it. The line end is not part of the
    // count, but a second CR is: 255 characters followed by two CRs are rejected.
    line.resize(length, ' ');
    return line;
}

// One row of the table: a complete file as bytes, and what the reader has to make of it. Rows
// share nothing, so they can be added, moved or removed freely.
struct ReaderCase {
    // Becomes part of the test name, so it must be unique in the table and hold only letters,
    // digits and underscores; GoogleTest refuses to run the suite otherwise.
    const char* name;
    // A std::string rather than a C string because some cases put a NUL inside a line. Those cases
    // add it as a char, since a NUL within a literal would end the text there.
    std::string bytes;
    bool accepted;
    Program expected;  // only checked when accepted
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReaderCase. Without it a failure would show the parameter as a dump of the object's raw bytes.
void PrintTo(const ReaderCase& readerCase, std::ostream* out) { *out << readerCase.name; }

// The groups follow the reader's position in a file. After the header it expects a trigger start
// or the footer; after a trigger start, intervals or a trigger end. A line that belongs to the
// other level is rejected, so the footer directly after kStart fails. The end of the file, in
// contrast, is accepted at either level, provided the header was read and the last line is whole.
std::vector<ReaderCase> ReaderCases()
{
    // Named values keep the rows readable, where a bare true or false would be easy to mistake
    // among the other fields.
    const bool kAccept = true;
    const bool kReject = false;
    // What the interval line with state 1 and ms 5 yields. Many spelling variants of that line
    // expect this same value, which shows that the variation changes nothing in the result.
    const ProgramInterval on5{true, 5};
    // Numbers follow one set of rules: leading white space, zeros and a plus sign are allowed, -0
    // counts as 0, and other negative numbers are rejected. Output, days and state go up to 65535,
    // start times and durations up to 4294967295. Some rows hold values that would look valid
    // after wrapping and must still be rejected: 4294967396 is 2^32 + 100, 18446744073709552616 is
    // 2^64 + 1000, and 65537 is 2^16 + 1. A state other than 0 means on, and the output number is
    // dropped once its range is checked.
    return {
        // The header.
        {"empty_file", "", kReject, {}},
        {"header_only", kHeader, kAccept, {}},
        {"header_without_line_end", "<TavlinTimer version=\"100\" device=\"20637\">", kAccept, {}},
        {"header_and_footer", kHeader + kFooter, kAccept, {}},
        {"version_101", "<TavlinTimer version=\"101\" device=\"20637\">\r\n" + kFooter, kReject, {}},
        {"version_with_leading_zeros", "<TavlinTimer version=\"000100\" device=\"20637\">\r\n" + kStart,
         kAccept, {kTrigger}},
        {"version_with_plus_sign", "<TavlinTimer version=\"+100\" device=\"20637\">\r\n" + kStart, kAccept,
         {kTrigger}},
        {"version_after_white_space", "<TavlinTimer version=\" \t100\" device=\"20637\">\r\n" + kStart,
         kAccept, {kTrigger}},
        {"version_negative", "<TavlinTimer version=\"-100\" device=\"20637\">\r\n" + kFooter, kReject, {}},
        {"version_that_wraps_to_100", "<TavlinTimer version=\"4294967396\" device=\"20637\">\r\n" + kFooter,
         kReject, {}},
        {"version_missing", "<TavlinTimer version=\"\" device=\"20637\">\r\n" + kFooter, kReject, {}},
        {"header_after_space", " " + kHeader + kFooter, kReject, {}},
        {"header_after_tab", "\t" + kHeader + kFooter, kReject, {}},
        {"header_after_byte_order_mark", "\xEF\xBB\xBF" + kHeader + kFooter, kReject, {}},
        {"header_after_blank_line", "\r\n" + kHeader + kFooter, kReject, {}},
        {"header_tag_misspelt", "<TavlinTimmer version=\"100\" device=\"20637\">\r\n" + kFooter, kReject, {}},
        {"header_tag_lower_case", "<tavlintimer version=\"100\" device=\"20637\">\r\n" + kFooter, kReject, {}},
        {"header_attribute_upper_case", "<TavlinTimer VERSION=\"100\" device=\"20637\">\r\n" + kFooter, kReject,
         {}},
        {"header_other_device", "<TavlinTimer version=\"100\" device=\"1\">\r\n" + kStart, kAccept, {kTrigger}},
        {"header_cut_after_version", "<TavlinTimer version=\"100\r\n" + kStart, kAccept, {kTrigger}},
        {"header_text_after_version", "<TavlinTimer version=\"100.5garbage\r\n" + kStart, kAccept, {kTrigger}},
        {"header_without_space_before_version", "<TavlinTimerversion=\"100\" device=\"20637\">\r\n" + kStart,
         kAccept, {kTrigger}},
        {"header_with_spaces_before_version", "<TavlinTimer  \t version=\"100\">\r\n" + kStart, kAccept,
         {kTrigger}},
        {"header_space_before_equals", "<TavlinTimer version =\"100\" device=\"20637\">\r\n" + kFooter, kReject,
         {}},
        {"footer_as_first_line", kFooter, kReject, {}},
        {"header_of_255_characters",
         std::string("<TavlinTimer version=\"100\" device=\"20637\">").append(213, ' ') + "\r\n" + kStart,
         kAccept, {kTrigger}},
        {"header_of_256_characters",
         std::string("<TavlinTimer version=\"100\" device=\"20637\">").append(214, ' ') + "\r\n" + kFooter,
         kReject, {}},

        // Trigger start lines.
        {"trigger_without_end_or_footer", kHeader + kStart, kAccept, {kTrigger}},
        {"trigger_start_without_line_end",
         kHeader + "\t<Trigger output=\"0\" type=\"rtc\" days=\"254\" ms=\"1000\">", kAccept, {kTrigger}},
        {"trigger_without_intervals", kHeader + kStart + kEnd + kFooter, kAccept, {kTrigger}},
        {"trigger_without_leading_tab", WithStart("<Trigger output=\"0\" type=\"rtc\" days=\"254\" ms=\"1000\">"),
         kAccept, {kTrigger}},
        {"trigger_indented_with_spaces",
         WithStart("    <Trigger output=\"0\" type=\"rtc\" days=\"254\" ms=\"1000\">"), kAccept, {kTrigger}},
        {"trigger_attributes_without_spaces",
         WithStart("\t<Trigger output=\"0\"type=\"rtc\"days=\"254\"ms=\"1000\">"), kAccept, {kTrigger}},
        {"trigger_attributes_with_extra_white_space",
         WithStart("\t\t<Trigger \t output=\"0\"\r\v\ftype=\"rtc\"   days=\"254\"  ms=\"1000\">"), kAccept,
         {kTrigger}},
        {"trigger_type_upper_case", WithStart("\t<Trigger output=\"0\" type=\"RTC\" days=\"254\" ms=\"1000\">"),
         kReject, {}},
        {"trigger_tag_lower_case", WithStart("\t<trigger output=\"0\" type=\"rtc\" days=\"254\" ms=\"1000\">"),
         kReject, {}},
        {"trigger_space_before_quote", WithStart("\t<Trigger output=\"0\" type=\"rtc\" days= \"254\" ms=\"1000\">"),
         kReject, {}},
        {"days_256_is_0", WithStart("\t<Trigger output=\"0\" type=\"rtc\" days=\"256\" ms=\"1000\">"), kAccept,
         {TriggerWithDays(0)}},
        {"days_511_is_255", WithStart("\t<Trigger output=\"0\" type=\"rtc\" days=\"511\" ms=\"1000\">"), kAccept,
         {TriggerWithDays(255)}},
        {"days_65535_is_255", WithStart("\t<Trigger output=\"0\" type=\"rtc\" days=\"65535\" ms=\"1000\">"),
         kAccept, {TriggerWithDays(255)}},
        {"days_65536", WithStart("\t<Trigger output=\"0\" type=\"rtc\" days=\"65536\" ms=\"1000\">"), kReject, {}},
        {"days_minus_zero", WithStart("\t<Trigger output=\"0\" type=\"rtc\" days=\"-0\" ms=\"1000\">"), kAccept,
         {TriggerWithDays(0)}},
        {"days_minus_one", WithStart("\t<Trigger output=\"0\" type=\"rtc\" days=\"-1\" ms=\"1000\">"), kReject, {}},
        {"days_with_plus_sign", WithStart("\t<Trigger output=\"0\" type=\"rtc\" days=\"+7\" ms=\"1000\">"), kAccept,
         {TriggerWithDays(7)}},
        {"days_after_white_space", WithStart("\t<Trigger output=\"0\" type=\"rtc\" days=\" \t7\" ms=\"1000\">"),
         kAccept, {TriggerWithDays(7)}},
        {"days_space_after_sign", WithStart("\t<Trigger output=\"0\" type=\"rtc\" days=\"+ 7\" ms=\"1000\">"),
         kReject, {}},
        {"days_two_signs", WithStart("\t<Trigger output=\"0\" type=\"rtc\" days=\"+-7\" ms=\"1000\">"), kReject, {}},
        {"days_missing", WithStart("\t<Trigger output=\"0\" type=\"rtc\" days=\"\" ms=\"1000\">"), kReject, {}},
        {"output_other_number_ignored", WithStart("\t<Trigger output=\"3\" type=\"rtc\" days=\"254\" ms=\"1000\">"),
         kAccept, {kTrigger}},
        {"output_65536", WithStart("\t<Trigger output=\"65536\" type=\"rtc\" days=\"254\" ms=\"1000\">"), kReject,
         {}},
        {"output_negative", WithStart("\t<Trigger output=\"-1\" type=\"rtc\" days=\"254\" ms=\"1000\">"), kReject,
         {}},
        {"start_4294967295", WithStart("\t<Trigger output=\"0\" type=\"rtc\" days=\"254\" ms=\"4294967295\">"),
         kAccept, {TriggerStartingAt(4294967295u)}},
        {"start_4294967296", WithStart("\t<Trigger output=\"0\" type=\"rtc\" days=\"254\" ms=\"4294967296\">"),
         kReject, {}},
        {"start_of_twenty_digits",
         WithStart("\t<Trigger output=\"0\" type=\"rtc\" days=\"254\" ms=\"18446744073709552616\">"), kReject, {}},
        {"start_minus_zero", WithStart("\t<Trigger output=\"0\" type=\"rtc\" days=\"254\" ms=\"-0\">"), kAccept,
         {TriggerStartingAt(0)}},
        {"start_cut_after_number", WithStart("\t<Trigger output=\"0\" type=\"rtc\" days=\"254\" ms=\"1000"),
         kAccept, {kTrigger}},
        {"start_text_after_number", WithStart("\t<Trigger output=\"0\" type=\"rtc\" days=\"254\" ms=\"1000garbage"),
         kAccept, {kTrigger}},
        {"start_not_a_number", WithStart("\t<Trigger output=\"0\" type=\"rtc\" days=\"254\" ms=\"x1000\">"),
         kReject, {}},
        {"stray_trigger_end_at_trigger_level", kHeader + kEnd + kFooter, kReject, {}},
        {"blank_line_at_trigger_level", kHeader + "\r\n" + kFooter, kReject, {}},
        {"interval_at_trigger_level", kHeader + "\t\t<Interval state=\"1\" ms=\"5\"/>\r\n" + kFooter, kReject, {}},
        {"second_header", kHeader + kHeader + kFooter, kReject, {}},

        // The footer and what follows it.
        {"footer_without_line_end", kHeader + kStart + kEnd + "</TavlinTimer>", kAccept, {kTrigger}},
        {"footer_with_trailing_space", kHeader + "</TavlinTimer> \r\n", kReject, {}},
        {"footer_indented", kHeader + "\t</TavlinTimer>\r\n", kReject, {}},
        {"footer_lower_case", kHeader + "</tavlintimer>\r\n", kReject, {}},
        {"footer_followed_by_two_crs", kHeader + "</TavlinTimer>\r\r\n", kReject, {}},
        {"footer_cut_between_cr_and_lf", kHeader + kStart + kEnd + "</TavlinTimer>\r", kAccept, {kTrigger}},
        {"lines_after_footer_ignored",
         kHeader + kFooter + kStart + "garbage\r\n" + std::string(300, 'x') + "\r\n", kAccept, {}},

        // Interval lines.
        {"interval_states",
         kHeader + kStart + "\t\t<Interval state=\"0\" ms=\"1\"/>\r\n\t\t<Interval state=\"1\" ms=\"2\"/>\r\n" +
             "\t\t<Interval state=\"2\" ms=\"3\"/>\r\n\t\t<Interval state=\"65535\" ms=\"4\"/>\r\n" +
             "\t\t<Interval state=\"-0\" ms=\"5\"/>\r\n\t\t<Interval state=\"+1\" ms=\"6\"/>\r\n" + kEnd + kFooter,
         kAccept, WithIntervals({{false, 1}, {true, 2}, {true, 3}, {true, 4}, {false, 5}, {true, 6}})},
        {"state_65536", WithInterval("\t\t<Interval state=\"65536\" ms=\"5\"/>"), kReject, {}},
        {"state_that_wraps_to_1", WithInterval("\t\t<Interval state=\"65537\" ms=\"5\"/>"), kReject, {}},
        {"state_minus_one", WithInterval("\t\t<Interval state=\"-1\" ms=\"5\"/>"), kReject, {}},
        {"duration_extremes",
         WithInterval("\t\t<Interval state=\"1\" ms=\"0\"/>\r\n\t\t<Interval state=\"0\" ms=\"4294967295\"/>"),
         kAccept, WithIntervals({{true, 0}, {false, 4294967295u}})},
        {"duration_4294967296", WithInterval("\t\t<Interval state=\"1\" ms=\"4294967296\"/>"), kReject, {}},
        {"duration_minus_zero", WithInterval("\t\t<Interval state=\"1\" ms=\"-0\"/>"), kAccept,
         WithIntervals({{true, 0}})},
        {"duration_minus_one", WithInterval("\t\t<Interval state=\"1\" ms=\"-1\"/>"), kReject, {}},
        {"interval_without_leading_tabs", WithInterval("<Interval state=\"1\" ms=\"5\"/>"), kAccept,
         WithIntervals({on5})},
        {"interval_with_one_tab", WithInterval("\t<Interval state=\"1\" ms=\"5\"/>"), kAccept, WithIntervals({on5})},
        {"interval_indented_with_other_white_space", WithInterval(" \v\f <Interval state=\"1\" ms=\"5\"/>"),
         kAccept, WithIntervals({on5})},
        {"interval_attributes_without_space", WithInterval("\t\t<Interval state=\"1\"ms=\"5\"/>"), kAccept,
         WithIntervals({on5})},
        {"interval_cr_between_attributes", WithInterval("\t\t<Interval state=\"1\"\rms=\"5\"/>"), kAccept,
         WithIntervals({on5})},
        {"interval_text_after_duration", WithInterval("<Interval state=\"1\" ms=\"5\"garbage"), kAccept,
         WithIntervals({on5})},
        {"interval_nul_after_duration", WithInterval(std::string("<Interval state=\"1\" ms=\"5") + '\0' + "\"/>"),
         kAccept, WithIntervals({on5})},
        {"interval_tag_lower_case", WithInterval("\t\t<interval state=\"1\" ms=\"5\"/>"), kReject, {}},
        {"interval_without_quote", WithInterval("\t\t<Interval state=1 ms=5/>"), kReject, {}},
        {"interval_without_line_end", kHeader + kStart + "\t\t<Interval state=\"1\" ms=\"5\"/>", kAccept,
         WithIntervals({on5})},
        // A last line without line end that stops before its closing ">" is
        // cut: its number may be cut too.
        {"interval_cut_after_duration", kHeader + kStart + "\t\t<Interval state=\"1\" ms=\"5", kReject, {}},
        {"interval_cut_before_slash", kHeader + kStart + "\t\t<Interval state=\"1\" ms=\"5\"", kReject, {}},
        {"interval_cut_between_slash_and_bracket", kHeader + kStart + "\t\t<Interval state=\"1\" ms=\"5\"/",
         kReject, {}},
        {"interval_cut_then_cr", kHeader + kStart + "\t\t<Interval state=\"1\" ms=\"5\r", kReject, {}},
        {"start_cut_in_number_at_end_of_file",
         kHeader + "\t<Trigger output=\"0\" type=\"rtc\" days=\"254\" ms=\"835900", kReject, {}},
        {"header_cut_at_end_of_file", "<TavlinTimer version=\"100\" device=\"206", kReject, {}},
        {"trigger_end_cut", kHeader + kStart + "\t</Trig", kReject, {}},
        {"footer_cut", kHeader + kStart + kEnd + "</TavlinTim", kReject, {}},
        {"only_indentation_of_next_line", kHeader + kStart + "\t\t", kReject, {}},
        {"blank_line_at_interval_level", WithInterval(""), kReject, {}},
        {"trigger_start_at_interval_level", kHeader + kStart + kStart + kEnd + kFooter, kReject, {}},
        {"footer_at_interval_level", kHeader + kStart + kFooter, kReject, {}},

        // Trigger end lines.
        {"trigger_end_with_two_tabs", kHeader + kStart + "\t\t</Trigger>\r\n" + kFooter, kReject, {}},
        {"trigger_end_without_tab", kHeader + kStart + "</Trigger>\r\n" + kFooter, kReject, {}},
        {"trigger_end_after_space", kHeader + kStart + " </Trigger>\r\n" + kFooter, kReject, {}},
        {"trigger_end_with_trailing_space", kHeader + kStart + "\t</Trigger> \r\n" + kFooter, kReject, {}},
        {"trigger_end_followed_by_two_crs", kHeader + kStart + "\t</Trigger>\r\r\n" + kFooter, kReject, {}},
        {"trigger_end_followed_by_nul", kHeader + kStart + "\t</Trigger>" + '\0' + "\r\n" + kFooter,
         kReject, {}},
        {"trigger_end_without_line_end", kHeader + kStart + "\t</Trigger>", kAccept, {kTrigger}},
        {"trigger_end_cut_between_cr_and_lf", kHeader + kStart + "\t</Trigger>\r", kAccept, {kTrigger}},
        {"triggers_in_file_order",
         kHeader + "\t<Trigger output=\"0\" type=\"rtc\" days=\"2\" ms=\"9000\">\r\n" + kEnd +
             "\t<Trigger output=\"0\" type=\"rtc\" days=\"4\" ms=\"3000\">\r\n" +
             "\t\t<Interval state=\"0\" ms=\"7\"/>\r\n\t\t<Interval state=\"1\" ms=\"8\"/>\r\n" + kEnd +
             "\t<Trigger output=\"0\" type=\"rtc\" days=\"4\" ms=\"3000\">\r\n" + kEnd + kFooter,
         kAccept,
         {MakeTrigger(2, 9000), MakeTrigger(4, 3000, {{false, 7}, {true, 8}}), MakeTrigger(4, 3000)}},

        // Line ends and line lengths.
        {"lf_line_ends", "<TavlinTimer version=\"100\" device=\"20637\">\n" +
                             std::string("\t<Trigger output=\"0\" type=\"rtc\" days=\"254\" ms=\"1000\">\n") +
                             "\t\t<Interval state=\"1\" ms=\"5\"/>\n\t</Trigger>\n</TavlinTimer>\n",
         kAccept, WithIntervals({on5})},
        {"mixed_line_ends",
         kHeader + "\t<Trigger output=\"0\" type=\"rtc\" days=\"254\" ms=\"1000\">\n" +
             "\t\t<Interval state=\"1\" ms=\"5\"/>\r\n\t</Trigger>\n</TavlinTimer>\r\n",
         kAccept, WithIntervals({on5})},
        {"cr_alone_does_not_end_a_line", kHeader + kStart + "\t</Trigger>\r" + kFooter, kReject, {}},
        {"line_of_255_characters", WithInterval(IntervalLineOfLength(255)), kAccept, WithIntervals({on5})},
        {"line_of_256_characters", WithInterval(IntervalLineOfLength(256)), kReject, {}},
        {"line_of_256_characters_at_end_of_file", kHeader + kStart + IntervalLineOfLength(256), kReject, {}},
        {"line_of_255_characters_and_two_crs", WithInterval(IntervalLineOfLength(255) + "\r"), kReject, {}},
        {"line_of_256_characters_at_trigger_level", kHeader + std::string(256, ' ') + "\r\n" + kFooter, kReject,
         {}},
        {"line_of_256_characters_after_footer", kHeader + kFooter + std::string(256, ' ') + "\r\n", kAccept, {}},
    };
}

// Carries no state of its own; it exists to tie the parameter type to the test. GoogleTest builds
// a new instance for each row.
class ReaderCaseTest : public testing::TestWithParam<ReaderCase> {};

TEST_P(ReaderCaseTest, AcceptsOrRejectsAndYields)
{
    const ReaderCase& readerCase = GetParam();
    // Starts empty for each case because ParseProgramFile appends to what the program already
    // holds.
    Program program;
    bool accepted = ParseProgramFile(readerCase.bytes, program);
    // Stops the case on a wrong verdict, as comparing programs would then only add noise. For a
    // rejected file the contents of `program` are deliberately left unchecked.
    ASSERT_EQ(accepted, readerCase.accepted);
    if (accepted) {
        // Compares texts so that a mismatch can be read directly: kTrigger with the interval on5
        // shows as "[days 254 at 1000: ON 5]", and a program without triggers as "(empty)".
        EXPECT_EQ(DescribeProgram(program), DescribeProgram(readerCase.expected));
    }
}

// The last argument replaces GoogleTest's running numbers with the case names, giving for example
// Lines/ReaderCaseTest.AcceptsOrRejectsAndYields/header_only, so a single case can be picked with
// a filter and keeps its name when rows are added.
INSTANTIATE_TEST_SUITE_P(Lines, ReaderCaseTest, testing::ValuesIn(ReaderCases()),
                         [](const testing::TestParamInfo<ReaderCase>& test) { return test.param.name; });

TEST(ProgramFileReader, AppendsAfterTheTriggersAlreadyThere)
{
    // Differs from kTrigger in both days and start time, so a trigger that was replaced, or added
    // in front instead of behind, changes the text: expected is "[days 130 at 5:][days 254 at
    // 1000:]".
    Program program{MakeTrigger(0x82, 5)};
    ASSERT_TRUE(ParseProgramFile(kHeader + kStart + kEnd + kFooter, program));
    EXPECT_EQ(DescribeProgram(program), DescribeProgram({MakeTrigger(0x82, 5), kTrigger}));
}

// Each of these files is accepted, so there is no verdict to store, only how the reading ended.
struct EndingCase {
    const char* name;
    std::string bytes;
    ProgramFileEnding ending;
};

TEST(ProgramFileReader, TellsWhetherTheEndLineWasRead)
{
    // Covers both ways to reach each ending: the footer with and without its line end or with cut
    // text behind it, and a file that stops after the header, after a trigger end or inside a
    // trigger.
    const EndingCase cases[] = {
        {"footer", kHeader + kStart + kEnd + kFooter, ProgramFileEnding::kEndLine},
        {"footer_without_line_end", kHeader + "</TavlinTimer>", ProgramFileEnding::kEndLine},
        {"footer_then_cut_text", kHeader + kFooter + "\t<Trig", ProgramFileEnding::kEndLine},
        {"header_only", kHeader, ProgramFileEnding::kNoEndLine},
        {"after_trigger_end", kHeader + kStart + kEnd, ProgramFileEnding::kNoEndLine},
        {"after_interval_without_line_end", kHeader + kStart + "\t\t<Interval state=\"1\" ms=\"5\"/>",
         ProgramFileEnding::kNoEndLine},
    };
    for (const EndingCase& c : cases) {
        SCOPED_TRACE(c.name);
        Program program;
        // The opposite of what is expected, so that an ending left unset shows.
        ProgramFileEnding ending = c.ending == ProgramFileEnding::kEndLine ? ProgramFileEnding::kNoEndLine
                                                                           : ProgramFileEnding::kEndLine;
        // The ending is asked for through the optional third argument, which the other tests of
        // plain acceptance leave out.
        ASSERT_TRUE(ParseProgramFile(c.bytes, program, &ending));
        EXPECT_EQ(ending, c.ending);
    }
}

// Whether `part` is what a file holding `whole` can hold when it is cut
// after a whole line: the same triggers up to its last, which may lack
// intervals from the end of the list.
bool IsLeadingPartOf(const Program& part, const Program& whole)
{
    // Besides settling the answer for a program with too many triggers, this keeps whole[i] within
    // bounds in the loop below.
    if (part.size() > whole.size())
        return false;
    // An empty `part` skips the loop and counts as a leading part, which is right for a file cut
    // directly after its header.
    for (std::size_t i = 0; i < part.size(); ++i) {
        const ProgramTrigger& cut = part[i];
        const ProgramTrigger& full = whole[i];
        // Triggers before the last must match completely, because the file went on after them. The
        // last must match in start and days, and its intervals must be the first ones of the full
        // list. The size comparison has to come before std::equal, which reads as many elements
        // from the full list as the cut one has. If the full trigger has ON 3600000 and OFF 30000,
        // then ON 3600000 alone passes, while ON 36000 does not.
        if (i + 1 < part.size() ? cut != full
                                : cut.startMs != full.startMs || cut.days != full.days ||
                                      cut.intervals.size() > full.intervals.size() ||
                                      !std::equal(cut.intervals.begin(), cut.intervals.end(),
                                                  full.intervals.begin()))
            return false;
    }
    return true;
}

// A fixture that cannot be opened yields an empty string. The reader rejects that, so the caller's
// first assertion reports it.
std::string FixtureBytes(const char* name)
{
    // Binary mode keeps CR and LF as they are on disk on every platform; the byte counts of the
    // truncation test depend on it.
    std::ifstream in(std::string(TAVLIN_FILE_FIXTURES) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every length a file being written, or cut by a full disk or a pulled
// stick, can have: none gives a number that is not in the whole file, and
// only those that hold the end line open without a word.
TEST(ProgramFileReader, NoTruncationOpensWithACutNumber)
{
    for (const char* fixture : {"three_triggers.tvl", "lf_line_ends.tvl"}) {
        SCOPED_TRACE(fixture);
        const std::string bytes = FixtureBytes(fixture);
        Program whole;
        ProgramFileEnding wholeEnding = ProgramFileEnding::kNoEndLine;
        // The whole file is checked first, since it is the yardstick for each cut below. The loop
        // itself stops one byte short of it.
        ASSERT_TRUE(ParseProgramFile(bytes, whole, &wholeEnding));
        ASSERT_EQ(wholeEnding, ProgramFileEnding::kEndLine);
        ASSERT_EQ(whole.size(), 3u);
        const std::size_t footerAt = bytes.rfind("</TavlinTimer>");
        ASSERT_NE(footerAt, std::string::npos);
        // The first length at which the footer text is complete, still without its line end. From
        // here on a cut loses nothing of the program.
        const std::size_t footerEnd = footerAt + std::string("</TavlinTimer>").size();
        std::size_t opened = 0;
        for (std::size_t length = 0; length < bytes.size(); ++length) {
            SCOPED_TRACE("cut to " + std::to_string(length) + " bytes");
            Program program;
            // Set to the value that is wrong for cuts before the footer is complete, so an ending
            // the reader did not set fails the check below.
            ProgramFileEnding ending = ProgramFileEnding::kEndLine;
            // A rejected cut is fine by itself. That the reader does not reject too many is
            // checked by the count after the loop.
            if (!ParseProgramFile(std::string_view(bytes).substr(0, length), program, &ending))
                continue;
            ++opened;
            EXPECT_TRUE(IsLeadingPartOf(program, whole)) << DescribeProgram(program);
            if (length >= footerEnd) {
                EXPECT_EQ(ending, ProgramFileEnding::kEndLine);
                EXPECT_EQ(DescribeProgram(program), DescribeProgram(whole));
            } else {
                EXPECT_EQ(ending, ProgramFileEnding::kNoEndLine);
            }
        }
        // The file opens only where a line is whole: cut after its ">", its
        // CR or its LF (the footer's LF is the whole file).
        const std::size_t lines = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
        // One kind of line end is assumed for the whole file: a single CR LF makes it count as two
        // bytes per line end. A fixture that mixes them would not fit the sum below.
        const std::size_t endBytes = bytes.find("\r\n") == std::string::npos ? 1 : 2;
        // Each line but the last opens at endBytes + 1 lengths; the last opens at one fewer,
        // because the full length is not tried. A file of 12 lines gives 11 * 3 + 2 = 35 with CR
        // LF and 11 * 2 + 1 = 23 with LF alone. The sum holds only for a fixture that ends with
        // its footer line, so text after the footer would break it.
        EXPECT_EQ(opened, (lines - 1) * (endBytes + 1) + endBytes);
    }
}

// Whole files as they are found on disk, read through the file system.
struct FixtureCase {
    // Relative to TAVLIN_FILE_FIXTURES, and also used as the trace that names the file in a
    // failure.
    const char* file;
    bool accepted;
    Program expected;
};

TEST(ProgramFileReader, ReadsFixtureFiles)
{
    // Holds the smallest and largest values of days, start time and duration, with an ordinary
    // trigger between them. Two fixtures expect it, so their different line ends must not change
    // the result.
    const Program threeTriggers{
        MakeTrigger(0, 0),
        MakeTrigger(62, 66600000, {{true, 3600000}, {false, 30000}}),
        MakeTrigger(255, 4294967295u, {{true, 4294967295u}, {false, 0}}),
    };
    const FixtureCase cases[] = {
        {"three_triggers.tvl", true, threeTriggers},
        {"lf_line_ends.tvl", true, threeTriggers},
        {"no_final_line_end.tvl", true, {MakeTrigger(254, 3600000, {{true, 5000}})}},
        {"text_after_footer.tvl", true, {MakeTrigger(2, 1000)}},
        {"hand_edited_loose_spacing.tvl", true, {MakeTrigger(254, 60000, {{false, 42}, {true, 4294967295u}})}},
        {"long_line_before_footer.tvl", false, {}},
    };
    for (const FixtureCase& fixture : cases) {
        SCOPED_TRACE(fixture.file);
        Program program;
        // Goes through ReadProgramFileAt, so opening the file and splitting it into lines are
        // tested together with the parsing that the cases above feed from memory.
        bool accepted = ReadProgramFileAt(std::string(TAVLIN_FILE_FIXTURES) + "/" + fixture.file, program);
        ASSERT_EQ(accepted, fixture.accepted);
        if (accepted) {
            EXPECT_EQ(DescribeProgram(program), DescribeProgram(fixture.expected));
        }
    }
}

TEST(ProgramFileReader, RejectsWhatCannotBeRead)
{
    // Shared by the three calls on purpose: the final check then shows that none of the failed
    // reads left a trigger behind.
    Program program;
    EXPECT_FALSE(ReadProgramFileAt(std::string(TAVLIN_FILE_FIXTURES) + "/no_such_file.tvl", program));
    EXPECT_FALSE(ReadProgramFileAt(TAVLIN_FILE_FIXTURES, program));  // a folder
    EXPECT_FALSE(ReadProgramFileAt("", program));
    EXPECT_TRUE(program.empty());
}

}  // namespace
