// The units of the clock in milliseconds, and the largest value a time can
// hold.
#pragma once

#include <cstdint>

// 32 bits, like the values: a count of units times one of them may not fit,
// so parsers form such products in 64 bits and check them against
// kLargestValue.
inline constexpr uint32_t kMsPerSecond = 1000;
inline constexpr uint32_t kMsPerMinute = 60 * kMsPerSecond;
inline constexpr uint32_t kMsPerHour = 60 * kMsPerMinute;
inline constexpr uint32_t kMsPerDay = 24 * kMsPerHour;
inline constexpr uint64_t kLargestValue = UINT32_MAX;
