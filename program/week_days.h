// The days of the week as a trigger holds them: Sunday first, each day one
// bit of the trigger's days byte, bit 1 Sunday ... bit 7 Saturday. Bit 0
// belongs to no day; the device image carries the start time's seventeenth
// bit there.
#pragma once

#include <cstddef>
#include <cstdint>

#include "timevalue/clock_units.h"

inline constexpr std::size_t kDaysInWeek = 7;

// The bit of the day numbered `day`, 0 for Sunday ... 6 for Saturday.
constexpr uint8_t DayBit(std::size_t day)
{
    return static_cast<uint8_t>(2u << day);
}

// Every day ticked: what a new trigger starts with.
inline constexpr uint8_t kEveryDay = 0xFE;

// "Sunday" ... "Saturday", Sunday first.
inline const char* DayName(std::size_t day)
{
    static constexpr const char* kNames[kDaysInWeek] = {
        "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    return kNames[day];
}

// "Sun" ... "Sat", Sunday first.
inline const char* ShortDayName(std::size_t day)
{
    static constexpr const char* kNames[kDaysInWeek] = {"Sun", "Mon", "Tue", "Wed",
                                                        "Thu", "Fri", "Sat"};
    return kNames[day];
}
