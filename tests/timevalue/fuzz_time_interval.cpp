// Fuzzes the duration parser: a rejected text leaves the value alone, and an
// accepted one is written as text that reads back as the same duration.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "timevalue/time_interval.h"

namespace {

constexpr uint32_t kBefore = 0xDEADBEEF;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    Time_Interval time;
    time.Set(kBefore);
    if (!time.Parse(text.c_str())) {
        if (time.Get() != kBefore)
            std::abort();
        return 0;
    }

    const std::string written = time.Format();
    Time_Interval read;
    read.Set(time.Get() ^ 1);
    if (!read.Parse(written.c_str()) || read.Get() != time.Get())
        std::abort();
    return 0;
}
