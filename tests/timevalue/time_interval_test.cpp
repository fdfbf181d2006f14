// Durations typed as text: the forms, exact decimals, the limits of the
// value, and that every written duration reads back as itself.
#include <cstdint>
#include <ostream>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "timevalue/time_interval.h"

namespace {

// Stored before each parse, so that a rejected text can be seen to leave the value alone. No
// accepted case in the tables expects this number, so a parser that returned true without storing
// anything would fail there too.
constexpr uint32_t kBefore = 1234567;

// One row of the tables below. The expected value and text are compared only when the row is
// marked accepted, so rejected rows carry 0 and an empty text as fillers.
struct ParseCase {
    const char* text;
    bool accepted;
    uint32_t ms;
    const char* formatted;
};

// GoogleTest prints a parameter through this operator when a case fails, and would fall back to
// dumping the bytes of the struct without it. It has to stay in the same namespace as ParseCase to
// be found by argument-dependent lookup.
std::ostream& operator<<(std::ostream& out, const ParseCase& c)
{
    return out << '"' << c.text << '"';
}

class TimeIntervalParse : public testing::TestWithParam<ParseCase> {
};

// Runs once for each row of every table instantiated with this fixture. The written text is
// checked along with the value because it often differs from the typed one: "90:00" gives
// 5,400,000 ms, which is written "01:30:00".
TEST_P(TimeIntervalParse, GivesValueAndCanonicalText)
{
    const ParseCase& c = GetParam();
    Time_Interval time;
    time.Set(kBefore);
    EXPECT_EQ(time.Parse(c.text), c.accepted);
    // Branches on what the row expects, not on what Parse returned, so a text that is wrongly
    // refused also reports the value it left behind.
    if (c.accepted) {
        EXPECT_EQ(time.Get(), c.ms);
        EXPECT_EQ(time.Format(), c.formatted);
    } else {
        EXPECT_EQ(time.Get(), kBefore);
    }
}

// Two fields are minutes and seconds, three are hours, minutes and seconds, and a leading count
// with a word adds days. No field is limited to 59 or 23. The last two rows reach the largest
// value by both routes: 49 × 86,400,000 + 17 × 3,600,000 + 2 × 60,000 + 47,295 = 4,294,967,295,
// and 1193 hours equal 49 days and 17 hours.
INSTANTIATE_TEST_SUITE_P(ClockForms, TimeIntervalParse, testing::Values(
    ParseCase{"1:30", true, 90000, "00:01:30"},
    ParseCase{"90:00", true, 5400000, "01:30:00"},
    ParseCase{"1:02:03", true, 3723000, "01:02:03"},
    ParseCase{"25:00:00", true, 90000000, "1d 01:00:00"},
    ParseCase{"0:0:0", true, 0, "00:00:00"},
    ParseCase{"0:90:00", true, 5400000, "01:30:00"},
    ParseCase{"0:1:30.5", true, 90500, "00:01:30.5"},
    ParseCase{"0:0:5.", true, 5000, "00:00:05"},
    ParseCase{"0:0:.25", true, 250, "00:00:0.25"},
    ParseCase{"0:0:1e1", true, 10000, "00:00:10"},
    ParseCase{"0001:30", true, 90000, "00:01:30"},
    ParseCase{"1d 02:30:00", true, 95400000, "1d 02:30:00"},
    ParseCase{"1d\t02:30:00", true, 95400000, "1d 02:30:00"},
    ParseCase{"2 d 1:00:00", true, 176400000, "2d 01:00:00"},
    ParseCase{"1 x 0:0:0", true, 86400000, "1d 00:00:00"},
    ParseCase{"49d 17:02:47.295", true, 4294967295u, "49d 17:02:47.295"},
    ParseCase{"1193:02:47.295", true, 4294967295u, "49d 17:02:47.295"}
));

// Any punctuation is a separator and the hour form comes before the minute
// form, so a point where the seconds' decimals seem to be is a separator.
// A letter or a digit never separates: taken as one, it would make some
// other time of "1d 02:30" (01:02:30), "1e3" (00:01:03) or "7 3 30 0 5"
// (07:30:05).
INSTANTIATE_TEST_SUITE_P(Separators, TimeIntervalParse, testing::Values(
    ParseCase{"1.5", true, 65000, "00:01:05"},
    ParseCase{"1:30.5", true, 5405000, "01:30:05"},
    ParseCase{"1-30", true, 90000, "00:01:30"},
    ParseCase{"1/2/3", true, 3723000, "01:02:03"},
    // With blanks around it, a separator is a word, which makes a day form.
    ParseCase{"0 : 1 : 30.5", true, 5405000, "01:30:05"},
    // The exponent cannot separate, so the minute form takes 1e5 seconds.
    ParseCase{"1:1e5", true, 100060000, "1d 03:47:40"},
    ParseCase{"1x30", false, 0, ""},
    ParseCase{"1h30", false, 0, ""},
    ParseCase{"1d 02:30", false, 0, ""},
    ParseCase{"1e3", false, 0, ""},
    ParseCase{"7 3 30 0 5", false, 0, ""},
    ParseCase{"12 30 00", false, 0, ""},
    ParseCase{"1:30 00", false, 0, ""},
    ParseCase{"1d 2h30", false, 0, ""}
));

// Blanks at either end are what typing leaves; they change nothing.
INSTANTIATE_TEST_SUITE_P(BlanksAtEnds, TimeIntervalParse, testing::Values(
    ParseCase{"90 s ", true, 90000, "00:01:30"},
    ParseCase{"1:30\t", true, 90000, "00:01:30"},
    ParseCase{"1:30 ", true, 90000, "00:01:30"},
    ParseCase{"90 s\n", true, 90000, "00:01:30"},
    ParseCase{" 1.5 min \r\n", true, 90000, "00:01:30"},
    ParseCase{"1d 02:30:00 ", true, 95400000, "1d 02:30:00"},
    ParseCase{"\t0:1:30.5\t", true, 90500, "00:01:30.5"},
    ParseCase{" \t ", false, 0, ""},
    ParseCase{"90 s x ", false, 0, ""}
));

// One decimal number and one unit word, in upper or lower case, with or without a blank between
// them. The point may come first or last, and an exponent is allowed: "1e3 s" is 1000 seconds,
// hence 00:16:40. The unit words are a fixed list, in which "hrs" is accepted while "hr" is among
// the rejected texts below.
INSTANTIATE_TEST_SUITE_P(Amounts, TimeIntervalParse, testing::Values(
    ParseCase{"90 s", true, 90000, "00:01:30"},
    ParseCase{"90s", true, 90000, "00:01:30"},
    ParseCase{"10 SECONDS", true, 10000, "00:00:10"},
    ParseCase{"3 Secs", true, 3000, "00:00:03"},
    ParseCase{"2 sec", true, 2000, "00:00:02"},
    ParseCase{"1 second", true, 1000, "00:00:01"},
    ParseCase{"1.5 min", true, 90000, "00:01:30"},
    ParseCase{".5 m", true, 30000, "00:00:30"},
    ParseCase{"2 mins", true, 120000, "00:02:00"},
    ParseCase{"1 Minute", true, 60000, "00:01:00"},
    ParseCase{"3 minutes", true, 180000, "00:03:00"},
    ParseCase{"2 Hours", true, 7200000, "02:00:00"},
    ParseCase{"1.5h", true, 5400000, "01:30:00"},
    ParseCase{"2 hrs", true, 7200000, "02:00:00"},
    ParseCase{"1 hour", true, 3600000, "01:00:00"},
    ParseCase{"0.5 d", true, 43200000, "12:00:00"},
    ParseCase{"1 day", true, 86400000, "1d 00:00:00"},
    ParseCase{"3 DAYS", true, 259200000, "3d 00:00:00"},
    ParseCase{"1e3 s", true, 1000000, "00:16:40"},
    ParseCase{"1E+3 S", true, 1000000, "00:16:40"},
    ParseCase{"5. s", true, 5000, "00:00:05"},
    ParseCase{"0 s", true, 0, "00:00:00"},
    ParseCase{"\t90\ts", true, 90000, "00:01:30"}
));

// Decimals are scaled exactly; only what lies below a millisecond is cut.
INSTANTIATE_TEST_SUITE_P(ExactDecimals, TimeIntervalParse, testing::Values(
    ParseCase{"2.1 min", true, 126000, "00:02:06"},
    ParseCase{"16.3 s", true, 16300, "00:00:16.3"},
    ParseCase{"0.001 s", true, 1, "00:00:0.001"},
    ParseCase{"1e-3 s", true, 1, "00:00:0.001"},
    ParseCase{"0.0005 s", true, 0, "00:00:00"},
    ParseCase{"0:0:0.0019", true, 1, "00:00:0.001"},
    ParseCase{"59.9995 s", true, 59999, "00:00:59.999"},
    ParseCase{"0.9999999999999999999999999 s", true, 999, "00:00:0.999"},
    ParseCase{"1.00000000000000000000000001 min", true, 60000, "00:01:00"},
    ParseCase{"0.00001 d", true, 864, "00:00:0.864"},
    ParseCase{"0.000001157407407407 day", true, 99, "00:00:0.099"},
    ParseCase{"0.1 h", true, 360000, "00:06:00"},
    ParseCase{"0.0001 h", true, 360, "00:00:0.36"},
    ParseCase{"100e-2 min", true, 60000, "00:01:00"},
    ParseCase{"0.00000000000000000000000000000000000001e38 s", true, 1000, "00:00:01"},
    ParseCase{"1e-99999999999999999999 s", true, 0, "00:00:00"},
    ParseCase{"0e99999999999999999999 s", true, 0, "00:00:00"},
    ParseCase{"4294967.2959 s", true, 4294967295u, "49d 17:02:47.295"},
    ParseCase{"71582.78825 min", true, 4294967295u, "49d 17:02:47.295"}
));

// Above 4,294,967,295 ms a text is rejected, and the first form that
// matches decides even then: "1193:5.5" is an hour form out of range.
INSTANTIATE_TEST_SUITE_P(OutOfRange, TimeIntervalParse, testing::Values(
    ParseCase{"50 days", false, 0, ""},
    ParseCase{"49d 17:02:48", false, 0, ""},
    ParseCase{"49d 17:02:47.296", false, 0, ""},
    ParseCase{"50 d 0:0:0", false, 0, ""},
    ParseCase{"4294967295 d 0:0:0", false, 0, ""},
    ParseCase{"0:4294967295:0", false, 0, ""},
    ParseCase{"1e10 s", false, 0, ""},
    ParseCase{"4294967.296 s", false, 0, ""},
    ParseCase{"0:71582:47.296", false, 0, ""},
    ParseCase{"0:0:4294967.296", false, 0, ""},
    ParseCase{"1193:5.5", false, 0, ""},
    ParseCase{"71582:48", false, 0, ""},
    ParseCase{"1e99999999999999999999 s", false, 0, ""},
    ParseCase{"4294967296:00", false, 0, ""},
    ParseCase{"1:4294967296:00", false, 0, ""}
));

// A duration has no sign; only a plus in front of a decimal is harmless.
INSTANTIATE_TEST_SUITE_P(Signs, TimeIntervalParse, testing::Values(
    ParseCase{"+90 s", true, 90000, "00:01:30"},
    ParseCase{"1:+30", true, 90000, "00:01:30"},
    ParseCase{"0:0:+1.5", true, 1500, "00:00:1.5"},
    ParseCase{"-1 s", false, 0, ""},
    ParseCase{"-0 s", false, 0, ""},
    ParseCase{"-.5 m", false, 0, ""},
    ParseCase{"1:-30", false, 0, ""},
    // A sign on the first field is not forgotten when a later one has none.
    ParseCase{"-1:+30", false, 0, ""},
    ParseCase{"0:1:-0.5", false, 0, ""},
    ParseCase{"+1:30", false, 0, ""},
    ParseCase{"+1:00:00", false, 0, ""},
    ParseCase{"1:+30.5", false, 0, ""},
    ParseCase{"1d -2:00:00", false, 0, ""},
    ParseCase{"-1d 02:00:00", false, 0, ""}
));

// Near misses of the accepted forms: a number without a unit, a day word with no blank before the
// clock part, two amounts in one text, an exponent without digits. "0x10 s" and "inf s" guard
// against handing the number to strtod, which reads both hexadecimal and infinity.
INSTANTIATE_TEST_SUITE_P(Rejected, TimeIntervalParse, testing::Values(
    ParseCase{"", false, 0, ""},
    ParseCase{" ", false, 0, ""},
    ParseCase{"90", false, 0, ""},
    ParseCase{"2 hr", false, 0, ""},
    ParseCase{"5 ms", false, 0, ""},
    ParseCase{"1d02:30:00", false, 0, ""},
    ParseCase{"1d 02:30:00 x", false, 0, ""},
    ParseCase{"1 hour 30 min", false, 0, ""},
    ParseCase{"1:30 s", false, 0, ""},
    ParseCase{"1e s", false, 0, ""},
    ParseCase{"1e+ s", false, 0, ""},
    ParseCase{"0:0:1e", false, 0, ""},
    ParseCase{". s", false, 0, ""},
    ParseCase{"e3 s", false, 0, ""},
    ParseCase{"1.2.3 s", false, 0, ""},
    ParseCase{"1,5 min", false, 0, ""},
    ParseCase{"0x10 s", false, 0, ""},
    ParseCase{"inf s", false, 0, ""},
    ParseCase{"1:30:", false, 0, ""}
));

// Checks random decimal amounts against whole-number arithmetic: the value
// of digits × 10^(exponent - decimals) in a unit is the quotient of two
// integers, truncated. The integers need more than 64 bits; GCC takes the
// compilers' 128-bit type without a pedantic warning only when marked.
__extension__ typedef unsigned __int128 WideInteger;

TEST(TimeIntervalAmounts, AreScaledExactlyAndTruncated)
{
    struct UnitWord {
        const char* word;
        WideInteger ms;
    };
    const UnitWord units[] = {{"s", 1000}, {"min", 60000}, {"h", 3600000}, {"days", 86400000}};
    // The fixed seed and plain remainders, instead of a library distribution, give the same texts
    // on every run and with every standard library.
    std::mt19937 random(7);
    int failures = 0;
    for (int i = 0; i < 200000 && failures < 10; ++i) {
        const int length = 1 + static_cast<int>(random() % 12);
        // Ranges from 0 to the full length, so the text may have no point at all or start with
        // one, as in ".125".
        const int decimals = static_cast<int>(random() % static_cast<unsigned>(length + 1));
        // Gives -15 to 6. The cast comes before the subtraction, which would wrap around in
        // unsigned arithmetic.
        const int exponent = static_cast<int>(random() % 22) - 15;
        const UnitWord& unit = units[random() % 4];

        std::string digits;
        // Built from the same digits as the text but without regard to the point. Leading zeros
        // stay in the text and add nothing here.
        WideInteger mantissa = 0;
        for (int d = 0; d < length; ++d) {
            const int digit = static_cast<int>(random() % 10);
            digits += static_cast<char>('0' + digit);
            mantissa = mantissa * 10 + static_cast<unsigned>(digit);
        }
        std::string text = digits.substr(0, static_cast<size_t>(length - decimals));
        if (decimals > 0)
            text += "." + digits.substr(static_cast<size_t>(length - decimals));
        if (exponent != 0)
            text += "e" + std::to_string(exponent);
        text += std::string(" ") + unit.word;

        // At most 12 digits times 86,400,000 can pass 64 bits, and a further factor of up to 10^6
        // still fits easily in 128. The denominator reaches 10^27 at most.
        WideInteger numerator = mantissa * unit.ms;
        WideInteger denominator = 1;
        // At most one of these two loops runs, depending on the sign of the difference. For
        // "1.25e-1 min" the mantissa is 125 and the difference -1 - 2 = -3, so 125 × 60,000 / 1000
        // gives 7500 ms.
        for (int p = exponent - decimals; p > 0; --p)
            numerator *= 10;
        for (int p = exponent - decimals; p < 0; ++p)
            denominator *= 10;
        const WideInteger expected = numerator / denominator;

        Time_Interval time;
        time.Set(kBefore);
        const bool accepted = time.Parse(text.c_str());
        // Checks both outcomes at once: acceptance must agree with whether the quotient fits in 32
        // bits, and a refused text must leave the starting value. The cast loses nothing, since
        // the second half is reached with accepted true only when the quotient fits.
        if (accepted != (expected <= UINT32_MAX) ||
            time.Get() != (accepted ? static_cast<uint32_t>(expected) : kBefore)) {
            ADD_FAILURE() << '"' << text << "\" gives " << time.Get() << ", expected "
                          << static_cast<uint64_t>(expected);
            ++failures;
        }
    }
}

struct FormatCase {
    uint32_t ms;
    const char* formatted;
};

// The rows at 86,399,999 and 86,400,000 ms sit on either side of the change to the day form.
// Padding counts the whole seconds text, not just its whole part: 5 becomes "05", while "5.5"
// already has more than two characters and stays as it is.
TEST(TimeIntervalFormat, WritesDaysOnlyFromOneDayOn)
{
    const FormatCase cases[] = {
        {0, "00:00:00"},
        {1, "00:00:0.001"},
        {500, "00:00:0.5"},
        {5000, "00:00:05"},
        {60000, "00:01:00"},
        {65500, "00:01:5.5"},
        {3600000, "01:00:00"},
        {86399999, "23:59:59.999"},
        {86400000, "1d 00:00:00"},
        {90061001, "1d 01:01:1.001"},
        {4294967295u, "49d 17:02:47.295"},
    };
    for (const FormatCase& c : cases) {
        Time_Interval time;
        time.Set(c.ms);
        EXPECT_EQ(time.Format(), c.formatted) << c.ms;
    }
}

// Reports the first few values that do not read back as themselves.
class RoundTrip {
public:
    void Check(uint32_t ms)
    {
        m_written.Set(ms);
        const std::string text = m_written.Format();
        // Flipping the lowest bit always gives a different value, so a Parse that succeeds without
        // storing cannot pass as a correct reading.
        m_read.Set(ms ^ 1);
        if (!m_read.Parse(text.c_str()) || m_read.Get() != ms) {
            ADD_FAILURE() << ms << " ms written as \"" << text << "\" read back as " << m_read.Get();
            ++m_failures;
        }
    }
    // Failures here do not stop a test, so callers test this in their loop conditions to keep a
    // broken formatter from reporting millions of values.
    bool TooManyFailures() const { return m_failures >= 10; }

private:
    // Reused for all values. Check sets both before reading them, so only the failure count
    // carries over between calls.
    Time_Interval m_written;
    Time_Interval m_read;
    int m_failures = 0;
};

// Every value below 200,000,000 ms, in blocks that can run side by side.
constexpr uint32_t kExhaustiveEnd = 200000000;
// Must divide kExhaustiveEnd evenly, or the integer division in the test would leave the last
// values unchecked. Eight blocks hold 25,000,000 values each.
constexpr uint32_t kBlocks = 8;

class TimeIntervalRoundTripBlock : public testing::TestWithParam<uint32_t> {
};

TEST_P(TimeIntervalRoundTripBlock, EveryValueReadsBackExactly)
{
    RoundTrip roundTrip;
    // The parameter is a block number: block 7 covers 175,000,000 up to, but not including,
    // 200,000,000.
    const uint32_t begin = GetParam() * (kExhaustiveEnd / kBlocks);
    const uint32_t end = begin + kExhaustiveEnd / kBlocks;
    for (uint32_t ms = begin; ms < end && !roundTrip.TooManyFailures(); ++ms)
        roundTrip.Check(ms);
}

// Range leaves out its end, giving blocks 0 to 7. Both arguments need the same type, hence
// uint32_t{0} instead of a plain 0.
INSTANTIATE_TEST_SUITE_P(BelowTwoHundredMillionMs, TimeIntervalRoundTripBlock,
                         testing::Range(uint32_t{0}, kBlocks));

TEST(TimeIntervalRoundTrip, RandomAndExtremeValuesReadBackExactly)
{
    RoundTrip roundTrip;
    // Covers the last 100,001 values including the maximum. Incrementing that wraps to 0, which
    // ends the loop; a condition of "not above the maximum" would hold for every uint32_t.
    for (uint32_t ms = 4294967295u - 100000; ms != 0 && !roundTrip.TooManyFailures(); ++ms)
        roundTrip.Check(ms);
    std::mt19937 random(20240601);
    // Samples the whole 32-bit range, most of which lies above the exhaustive blocks.
    for (int i = 0; i < 3000000 && !roundTrip.TooManyFailures(); ++i)
        roundTrip.Check(static_cast<uint32_t>(random()));
}

}  // namespace
