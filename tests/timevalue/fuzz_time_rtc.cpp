// Fuzzes the clock-time parser: a rejected text leaves the value alone, an
// accepted one is made of the numbers typed in it, and it is written as text
// that reads back as the same time of day.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "timevalue/time_rtc.h"

namespace {

// Never a result of the parser, which yields whole seconds only.
constexpr uint32_t kBefore = 1;
constexpr uint32_t kMsPerDay = 86400000;

// Whether the value is made of the text's runs of digits, which must be
// three: hours (modulo 24, or of the 12-hour clock), minutes and seconds;
// or two, hours and minutes.
// Since neither a letter nor a digit separates fields, no digit of the text
// is ever taken for a separator or left out ("12 30 00" is no 12:00:00).
bool MadeOfTheDigitsTyped(const std::string& text, uint32_t value)
{
    constexpr uint64_t kFar = uint64_t{1} << 40;
    std::vector<uint64_t> runs;
    bool inRun = false;
    // The parser reads up to the first NUL, as the text's C string ends there.
    for (const char c : std::string_view(text.c_str())) {
        if (c < '0' || c > '9') {
            inRun = false;
            continue;
        }
        if (!inRun)
            runs.push_back(0);
        inRun = true;
        runs.back() = std::min(runs.back() * 10 + static_cast<uint64_t>(c - '0'), kFar);
    }
    // Hours and minutes alone are a clock's time: minutes below 60, and at
    // most 23 hours (12 with am or pm, which the hours below allow for).
    if (runs.size() == 2) {
        if (runs[1] >= 60 || runs[0] >= 24)
            return false;
        runs.push_back(0);
    }
    if (runs.size() != 3)
        return false;
    const uint64_t rest = runs[1] * 60000 + runs[2] * 1000;
    for (const uint64_t hours : {runs[0] % 24, runs[0] % 12, runs[0] % 12 + 12}) {
        if (hours * 3600000 + rest == value)
            return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    Time_RTC time;
    time.Set(kBefore);
    if (!time.Parse(text.c_str())) {
        if (time.Get() != kBefore)
            std::abort();
        return 0;
    }
    if (time.Get() % 1000 != 0 || !MadeOfTheDigitsTyped(text, time.Get()))
        std::abort();

    // The 24-hour form takes the hour modulo 24, so a time beyond the end
    // of the day ("24:00:00") reads back as the same time of day.
    const std::string written = time.Format();
    Time_RTC read;
    read.Set(kBefore);
    if (!read.Parse(written.c_str()) || read.Get() != time.Get() % kMsPerDay)
        std::abort();
    return 0;
}
