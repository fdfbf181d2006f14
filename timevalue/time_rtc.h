// A time of day typed as clock text: milliseconds since midnight.
#pragma once

#include "timevalue/time_base.h"

class Time_RTC : public Time_Base {
public:
    // "H:M:S" in 24-hour form (the hour taken modulo 24) or "H:M:S AM/PM";
    // a separator is any one character but a letter or a digit ("12.30.00"),
    // minutes and seconds are not limited.
    bool Parse(const char* text) override;
    // Always the 24-hour form, hours not wrapped: "13:05:09", "25:00:00".
    std::string Format() const override;
};
