// Clock times typed as text: what is accepted, what it means, how it reads back.
#include <cstdint>
#include <ostream>

#include <gtest/gtest.h>

#include "timevalue/time_rtc.h"

namespace {

// Never a result of the clock parser, which yields whole seconds only.
constexpr uint32_t kBefore = 1;

// For a rejected row the test reads neither ms nor formatted, so those rows fill them with 0 and
// "".
struct ParseCase {
    const char* text;
    bool accepted;
    uint32_t ms;
    const char* formatted;
};

// GoogleTest finds this through the argument's namespace and prints a failing row as its quoted
// text. Without it the parameter would appear as raw bytes.
std::ostream& operator<<(std::ostream& out, const ParseCase& c)
{
    return out << '"' << c.text << '"';
}

class TimeRtcParse : public testing::TestWithParam<ParseCase> {
};

TEST_P(TimeRtcParse, GivesValueAndCanonicalText)
{
    const ParseCase& c = GetParam();
    Time_RTC time;
    // Starting from 1 gives both branches something to detect: an accepted parse that stored
    // nothing would still hold 1, which no row expects, and a rejected parse must leave the 1 in
    // place.
    time.Set(kBefore);
    EXPECT_EQ(time.Parse(c.text), c.accepted);
    if (c.accepted) {
        EXPECT_EQ(time.Get(), c.ms);
        EXPECT_EQ(time.Format(), c.formatted);
    } else {
        EXPECT_EQ(time.Get(), kBefore);
    }
}

// Only the hour is reduced, modulo 24; minutes and seconds carry on top. "12:75:00" is 43,200,000
// + 75 * 60,000 = 47,700,000, while "23:59:60" reaches a full 86,400,000 and so reads back as
// 24:00:00, not 00:00:00.
INSTANTIATE_TEST_SUITE_P(TwentyFourHourForm, TimeRtcParse, testing::Values(
    ParseCase{"12:00:00", true, 43200000, "12:00:00"},
    ParseCase{"24:00:00", true, 0, "00:00:00"},
    ParseCase{"99:00:00", true, 10800000, "03:00:00"},
    // The hour is reduced before it is multiplied: 4,294,967,295 mod 24 is 15.
    ParseCase{"4294967295:00:00", true, 54000000, "15:00:00"},
    ParseCase{"12:75:00", true, 47700000, "13:15:00"},
    ParseCase{"23:59:60", true, 86400000, "24:00:00"},
    ParseCase{"  7:30:00", true, 27000000, "07:30:00"},
    ParseCase{"\t\n7:30:00", true, 27000000, "07:30:00"},
    ParseCase{"007:08:09", true, 25689000, "07:08:09"},
    ParseCase{"0:71582:47", true, 4294967000, "1193:02:47"},
    ParseCase{"0:0:4294967", true, 4294967000, "1193:02:47"}
));

// A separator is any one punctuation character after skipped blanks. A
// letter or a digit never is one: "12 30 00" would read as 12:00:00, the
// "3" of "30" separating hours from minutes.
INSTANTIATE_TEST_SUITE_P(Separators, TimeRtcParse, testing::Values(
    ParseCase{"12.30.00", true, 45000000, "12:30:00"},
    ParseCase{"12 : 30 : 00", true, 45000000, "12:30:00"},
    ParseCase{"12-30/00", true, 45000000, "12:30:00"},
    ParseCase{"7;30,00 pm", true, 70200000, "19:30:00"},
    ParseCase{"12 30 00", false, 0, ""},
    ParseCase{"12:30 00", false, 0, ""},
    ParseCase{"7 3 30 0 5", false, 0, ""},
    ParseCase{"12x30-00", false, 0, ""},
    ParseCase{"12h30m00", false, 0, ""},
    // The letters at both ends of the alphabet, in both cases.
    ParseCase{"12a30a00", false, 0, ""},
    ParseCase{"12z30z00", false, 0, ""},
    ParseCase{"12A30A00", false, 0, ""},
    ParseCase{"12Z30Z00", false, 0, ""},
    // The punctuation just beside the letters is a separator.
    ParseCase{"12@30[00", true, 45000000, "12:30:00"},
    ParseCase{"12`30{00", true, 45000000, "12:30:00"},
    ParseCase{"1d 02:30", false, 0, ""}
));

INSTANTIATE_TEST_SUITE_P(TwelveHourForm, TimeRtcParse, testing::Values(
    ParseCase{"12:00:00 AM", true, 0, "00:00:00"},
    ParseCase{"12:00:00 PM", true, 43200000, "12:00:00"},
    ParseCase{"1:05:09 pm", true, 47109000, "13:05:09"},
    ParseCase{"11:59:59PM", true, 86399000, "23:59:59"},
    ParseCase{"0:00:00 PM", true, 43200000, "12:00:00"},
    ParseCase{"0:00:00 aM", true, 0, "00:00:00"},
    ParseCase{"11:75:00 Am", true, 44100000, "12:15:00"},
    ParseCase{"13:00:00 PM", false, 0, ""},
    ParseCase{"13:00:00 AM", false, 0, ""},
    ParseCase{"12:30:00 A.M.", false, 0, ""},
    ParseCase{"12:30:00 AMX", false, 0, ""},
    ParseCase{"12:30:00 P M", false, 0, ""},
    ParseCase{"12:30:00 \xC3\xA0m", false, 0, ""}
));

INSTANTIATE_TEST_SUITE_P(Rejected, TimeRtcParse, testing::Values(
    ParseCase{"", false, 0, ""},
    ParseCase{"   ", false, 0, ""},
    ParseCase{"12:30:", false, 0, ""},
    ParseCase{":30:00", false, 0, ""},
    ParseCase{"12:30:00.5", false, 0, ""},
    ParseCase{"ab:cd:ef", false, 0, ""},
    ParseCase{"4294967296:00:00", false, 0, ""},
    // Too large to hold, instead of wrapping to some unrelated time.
    ParseCase{"0:71582:48", false, 0, ""},
    ParseCase{"0:0:4294968", false, 0, ""},
    ParseCase{"11:71582:00 PM", false, 0, ""}
));

// Hours and minutes alone, tried only when both full forms fail: only a time
// a clock shows, so that a slip is refused rather than read as some time.
INSTANTIATE_TEST_SUITE_P(ShortForms, TimeRtcParse, testing::Values(
    ParseCase{"6:30", true, 23400000, "06:30:00"},
    ParseCase{"12:30", true, 45000000, "12:30:00"},
    ParseCase{"0:00", true, 0, "00:00:00"},
    ParseCase{"23:59", true, 86340000, "23:59:00"},
    ParseCase{"6.30", true, 23400000, "06:30:00"},
    ParseCase{"6:30 pm", true, 66600000, "18:30:00"},
    ParseCase{"6:30PM", true, 66600000, "18:30:00"},
    ParseCase{"12:30 am", true, 1800000, "00:30:00"},
    ParseCase{"12:00 pm", true, 43200000, "12:00:00"},
    ParseCase{"0:30 Pm", true, 45000000, "12:30:00"},
    ParseCase{"11:59 aM", true, 43140000, "11:59:00"},
    ParseCase{"24:00", false, 0, ""},
    ParseCase{"6:60", false, 0, ""},
    ParseCase{"12:3000", false, 0, ""},
    ParseCase{"13:00 pm", false, 0, ""},
    ParseCase{"6:60 am", false, 0, ""},
    ParseCase{"6:30 xm", false, 0, ""},
    ParseCase{"6:30 pm x", false, 0, ""},
    ParseCase{"6 30", false, 0, ""},
    ParseCase{"6h30", false, 0, ""},
    ParseCase{"6:", false, 0, ""},
    ParseCase{"+6:30", false, 0, ""},
    ParseCase{"6:-30 pm", false, 0, ""},
    ParseCase{"4294967296:00", false, 0, ""}
));

// Blanks at either end are what typing leaves; they change nothing.
INSTANTIATE_TEST_SUITE_P(BlanksAtEnds, TimeRtcParse, testing::Values(
    ParseCase{"12:30:00 ", true, 45000000, "12:30:00"},
    ParseCase{"07:30:00\t", true, 27000000, "07:30:00"},
    ParseCase{"12:30:00\n", true, 45000000, "12:30:00"},
    ParseCase{"12:30:00 PM ", true, 45000000, "12:30:00"},
    ParseCase{"  7:30:00 pm \r\n", true, 70200000, "19:30:00"},
    ParseCase{"\t6:30\t", true, 23400000, "06:30:00"},
    ParseCase{" 6:30 pm ", true, 66600000, "18:30:00"},
    ParseCase{"12:30:00 P ", false, 0, ""}
));

// A parser built on sscanf's %u would take "-1" as 4,294,967,295, an hour that reduces to 15, so
// signs have to be refused explicitly, even before a zero.
INSTANTIATE_TEST_SUITE_P(Signs, TimeRtcParse, testing::Values(
    ParseCase{"+1:00:00", false, 0, ""},
    ParseCase{"-1:00:00", false, 0, ""},
    ParseCase{"12:+30:00", false, 0, ""},
    ParseCase{"12:30:-0", false, 0, ""},
    ParseCase{"+1:00:00 PM", false, 0, ""},
    ParseCase{"1:00:-0 PM", false, 0, ""}
));

struct FormatCase {
    uint32_t ms;
    const char* formatted;
};

TEST(TimeRtcFormat, WritesTwentyFourHourTextWithoutWrapping)
{
    // A fraction drops its trailing zeros and the seconds lose their leading zero: 3,723,050 is 1
    // h 2 min 3.050 s, written "01:02:3.05".
    const FormatCase cases[] = {
        {0, "00:00:00"},
        {1, "00:00:0.001"},
        {5000, "00:00:05"},
        {45296500, "12:34:56.5"},
        {3723050, "01:02:3.05"},
        {90000000, "25:00:00"},
        {359999999, "99:59:59.999"},
        {360000000, "100:00:00"},
        {4294967295u, "1193:02:47.295"},
    };
    for (const FormatCase& c : cases) {
        Time_RTC time;
        time.Set(c.ms);
        EXPECT_EQ(time.Format(), c.formatted) << c.ms;
    }
}

TEST(TimeRtcRoundTrip, EverySecondOfTheDayReadsBackExactly)
{
    Time_RTC written;
    Time_RTC read;
    int failures = 0;
    // The end is exclusive because 86,400,000 is written "24:00:00", which parses to 0. Steps are
    // whole seconds since the parser refuses a fraction. ADD_FAILURE does not stop the test, so
    // the count ends the loop after ten.
    for (uint32_t ms = 0; ms < 86400000 && failures < 10; ms += 1000) {
        written.Set(ms);
        const std::string text = written.Format();
        read.Set(kBefore);
        if (!read.Parse(text.c_str()) || read.Get() != ms) {
            ADD_FAILURE() << ms << " ms written as \"" << text << "\" read back as " << read.Get();
            ++failures;
        }
    }
}

}  // namespace
