// Reading and writing clock times.
#include "timevalue/time_rtc.h"

#include "timevalue/clock_units.h"
#include "timevalue/time_text_reader.h"

namespace {

bool ReadHoursMinutesSeconds(TimeTextReader& reader, uint32_t& h, uint32_t& m, uint32_t& s)
{
    return reader.ReadInteger(h) && reader.ReadSeparator() && reader.ReadInteger(m) &&
           reader.ReadSeparator() && reader.ReadInteger(s);
}

}  // namespace

bool Time_RTC::Parse(const char* text)
{
    TimeTextReader reader(text);
    uint32_t hours = 0;
    uint32_t minutes = 0;
    uint32_t seconds = 0;

    if (ReadHoursMinutesSeconds(reader, hours, minutes, seconds) && reader.AtEnd()) {
        hours %= 24;
    } else {
        reader.Restart();
        std::string_view suffix;
        if (!ReadHoursMinutesSeconds(reader, hours, minutes, seconds) ||
            !reader.ReadWord(suffix) || !reader.AtEnd())
            return false;
        // "13:00:00 PM" names no time of day; it would land beyond midnight.
        if (hours > 12)
            return false;
        if (EqualsUpperCased(suffix, "AM")) {
            if (hours == 12)
                hours = 0;
        } else if (EqualsUpperCased(suffix, "PM")) {
            if (hours != 12)
                hours += 12;
        } else {
            return false;
        }
    }
    if (reader.HadForbiddenSign())
        return false;

    // Minutes and seconds above 59 simply add up, but never past what the
    // value can hold: a wrapped sum would be some unrelated time.
    const uint64_t value = uint64_t{hours} * kMsPerHour + uint64_t{minutes} * kMsPerMinute +
                           uint64_t{seconds} * kMsPerSecond;
    if (value > kLargestValue)
        return false;
    m_value = static_cast<uint32_t>(value);
    return true;
}

std::string Time_RTC::Format() const
{
    char text[kTextCapacity];
    return std::string(text, WriteHoursMinutesSeconds(text, m_value));
}
