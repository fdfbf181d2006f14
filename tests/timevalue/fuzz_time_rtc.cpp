// Fuzzes the clock-time parser: a rejected text leaves the value alone, and
// an accepted one is written as text that reads back as the same time of day.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "timevalue/time_rtc.h"

namespace {

// Never a result of the parser, which yields whole seconds only.
constexpr uint32_t kBefore = 1;
constexpr uint32_t kMsPerDay = 86400000;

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
    if (time.Get() % 1000 != 0)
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
