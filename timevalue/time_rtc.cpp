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

bool ReadHoursMinutes(TimeTextReader& reader, uint32_t& h, uint32_t& m)
{
    return reader.ReadInteger(h) && reader.ReadSeparator() && reader.ReadInteger(m);
}

// "AM" or "PM" applied to an hour of at most 12; false for any other word.
bool ApplySuffix(std::string_view suffix, uint32_t& hours)
{
    if (EqualsUpperCased(suffix, "AM")) {
        if (hours == 12)
            hours = 0;
    } else if (EqualsUpperCased(suffix, "PM")) {
        if (hours != 12)
            hours += 12;
    } else {
        return false;
    }
    return true;
}

// The short forms, hours and minutes only, are tried after both full forms
// have failed, so they give a meaning only to texts the full forms refuse.
// Unlike those, they take only a time that a clock shows: "24:00" or "6:60"
// is more likely a slip than a time.
bool ReadShortForm(TimeTextReader& reader, uint32_t& hours, uint32_t& minutes)
{
    reader.Restart();
    if (ReadHoursMinutes(reader, hours, minutes) && reader.AtEnd())
        return hours < 24 && minutes < 60;
    reader.Restart();
    std::string_view suffix;
    if (!ReadHoursMinutes(reader, hours, minutes) || !reader.ReadWord(suffix) || !reader.AtEnd() ||
        hours > 12 || minutes >= 60)
        return false;
    return ApplySuffix(suffix, hours);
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
        if (ReadHoursMinutesSeconds(reader, hours, minutes, seconds) && reader.ReadWord(suffix) &&
            reader.AtEnd()) {
            // "13:00:00 PM" names no time of day; it would land beyond midnight.
            if (hours > 12 || !ApplySuffix(suffix, hours))
                return false;
        } else {
            seconds = 0;
            if (!ReadShortForm(reader, hours, minutes))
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
