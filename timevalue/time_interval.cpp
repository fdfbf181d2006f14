// Reading and writing durations.
#include "timevalue/time_interval.h"

#include "timevalue/clock_units.h"
#include "timevalue/time_text_reader.h"

namespace {

// A unit's milliseconds as coefficient × 10^shift, so that decimals are
// scaled exactly: "2.1 min" is 126,000 ms, not the 125,999 that binary
// floating point would make of it.
struct Unit {
    uint32_t coefficient;
    int shift;
};
constexpr Unit kSecond = {1, 3};
constexpr Unit kMinute = {6, 4};
constexpr Unit kHour = {36, 5};
constexpr Unit kDay = {864, 5};

uint64_t Milliseconds(const DecimalField& amount, Unit unit)
{
    return amount.Scaled(unit.coefficient, unit.shift);
}

// There is neither a millisecond unit nor "HR".
bool FindUnit(std::string_view word, Unit& unit)
{
    struct Word {
        const char* upper;
        Unit unit;
    };
    static constexpr Word kWords[] = {
        {"S", kSecond}, {"SEC", kSecond}, {"SECS", kSecond}, {"SECOND", kSecond},
        {"SECONDS", kSecond}, {"M", kMinute}, {"MIN", kMinute}, {"MINS", kMinute},
        {"MINUTE", kMinute}, {"MINUTES", kMinute}, {"H", kHour}, {"HRS", kHour},
        {"HOUR", kHour}, {"HOURS", kHour}, {"D", kDay}, {"DAY", kDay}, {"DAYS", kDay},
    };
    for (const Word& candidate : kWords) {
        if (EqualsUpperCased(word, candidate.upper)) {
            unit = candidate.unit;
            return true;
        }
    }
    return false;
}

// The forms in the order they are tried. Each reads the whole text or fails;
// its sum is exact, or at least 2^32 when the text names more than a 32-bit
// value can hold.

bool ReadDayForm(TimeTextReader& reader, uint64_t& value)
{
    uint32_t days = 0, hours = 0, minutes = 0;
    std::string_view dayWord;
    DecimalField seconds;
    if (!reader.ReadInteger(days) || !reader.ReadWord(dayWord) || !reader.ReadInteger(hours) ||
        !reader.ReadSeparator() || !reader.ReadInteger(minutes) || !reader.ReadSeparator() ||
        !reader.ReadDecimal(seconds) || !reader.AtEnd())
        return false;
    value = uint64_t{days} * kMsPerDay + uint64_t{hours} * kMsPerHour +
            uint64_t{minutes} * kMsPerMinute + Milliseconds(seconds, kSecond);
    return true;
}

bool ReadHourForm(TimeTextReader& reader, uint64_t& value)
{
    uint32_t hours = 0, minutes = 0;
    DecimalField seconds;
    if (!reader.ReadInteger(hours) || !reader.ReadSeparator() || !reader.ReadInteger(minutes) ||
        !reader.ReadSeparator() || !reader.ReadDecimal(seconds) || !reader.AtEnd())
        return false;
    value = uint64_t{hours} * kMsPerHour + uint64_t{minutes} * kMsPerMinute +
            Milliseconds(seconds, kSecond);
    return true;
}

bool ReadMinuteForm(TimeTextReader& reader, uint64_t& value)
{
    uint32_t minutes = 0;
    DecimalField seconds;
    if (!reader.ReadInteger(minutes) || !reader.ReadSeparator() || !reader.ReadDecimal(seconds) ||
        !reader.AtEnd())
        return false;
    value = uint64_t{minutes} * kMsPerMinute + Milliseconds(seconds, kSecond);
    return true;
}

// An unknown unit word leaves the value unset; being the last form, the
// text is then rejected.
bool ReadAmountForm(TimeTextReader& reader, uint64_t& value)
{
    DecimalField amount;
    std::string_view unitWord;
    Unit unit;
    if (!reader.ReadDecimal(amount) || !reader.ReadWord(unitWord) || !reader.AtEnd() ||
        !FindUnit(unitWord, unit))
        return false;
    value = Milliseconds(amount, unit);
    return true;
}

}  // namespace

bool Time_Interval::Parse(const char* text)
{
    TimeTextReader reader(text);
    uint64_t value = 0;
    bool matched = false;
    for (const auto form : {ReadDayForm, ReadHourForm, ReadMinuteForm, ReadAmountForm}) {
        reader.Restart();
        if (form(reader, value)) {
            matched = true;
            break;
        }
    }
    // A match decides even when its value cannot be stored: "1193:5.5" is
    // an hour form too long to hold, not 1,193 minutes 5.5 seconds.
    if (!matched || reader.HadForbiddenSign() || value > kLargestValue)
        return false;
    m_value = static_cast<uint32_t>(value);
    return true;
}

std::string Time_Interval::Format() const
{
    char text[kTextCapacity];
    char* end = text;
    const uint32_t days = static_cast<uint32_t>(m_value / kMsPerDay);
    if (days != 0) {
        end = WriteNumber(end, days);
        *end++ = 'd';
        *end++ = ' ';
    }
    end = WriteHoursMinutesSeconds(end, static_cast<uint32_t>(m_value % kMsPerDay));
    return std::string(text, end);
}
