// A duration typed as text: milliseconds from 0 to 4,294,967,295.
#pragma once

#include "timevalue/time_base.h"

class Time_Interval : public Time_Base {
public:
    // The first of these forms that matches the whole text decides:
    // "D d H:M:S", "H:M:S", "M:S" (seconds may carry decimals) and an
    // amount with a unit word ("90 s", "1.5 min", "2 hours", "3 days").
    bool Parse(const char* text) override;
    // "HH:MM:SS", preceded by "Nd " from one day on: "1d 02:30:00".
    std::string Format() const override;
};
