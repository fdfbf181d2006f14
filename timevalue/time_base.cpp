// The root of the time values and the clock text both kinds end with.
#include "timevalue/time_base.h"

#include <charconv>

#include "timevalue/clock_units.h"

namespace {

char* WriteTwoDigits(char* text, uint32_t number)
{
    text[0] = static_cast<char>('0' + number / 10);
    text[1] = static_cast<char>('0' + number % 10);
    return text + 2;
}

}  // namespace

Time_Base::~Time_Base() = default;

bool Time_Base::Parse(const char*)
{
    return false;
}

void Time_Base::Set(const uint32_t& value)
{
    m_value = value;
}

std::string Time_Base::Format() const
{
    return "ERROR";
}

uint32_t Time_Base::Get() const
{
    return m_value;
}

char* Time_Base::WriteNumber(char* text, uint32_t number)
{
    return std::to_chars(text, text + 10, number).ptr;
}

// The seconds read like the general notation of six significant digits, but
// are written from the whole milliseconds so that no locale's decimal comma
// and no binary rounding can reach the text.
char* Time_Base::WriteHoursMinutesSeconds(char* text, uint32_t ms)
{
    const uint32_t hours = ms / kMsPerHour;
    text = hours < 100 ? WriteTwoDigits(text, hours) : WriteNumber(text, hours);
    *text++ = ':';
    text = WriteTwoDigits(text, ms % kMsPerHour / kMsPerMinute);
    *text++ = ':';

    const uint32_t seconds = ms % kMsPerMinute / kMsPerSecond;
    uint32_t fraction = ms % kMsPerSecond;
    if (fraction == 0)
        return WriteTwoDigits(text, seconds);
    // Only a single character is padded, so "5.5" stays as it is.
    text = WriteNumber(text, seconds);
    *text++ = '.';
    *text++ = static_cast<char>('0' + fraction / 100);
    fraction %= 100;
    if (fraction != 0) {
        *text++ = static_cast<char>('0' + fraction / 10);
        if (fraction % 10 != 0)
            *text++ = static_cast<char>('0' + fraction % 10);
    }
    return text;
}
