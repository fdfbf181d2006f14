// The device image: the bytes the timer stores as its program, built from a
// plain program, and the limits of what its records can carry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "program/program.h"
#include "timevalue/clock_units.h"

// The longest image the timer accepts. Images are always odd in length, so
// the next longer one (129 bytes) is the first that does not fit.
constexpr std::size_t kDeviceMemorySize = 127;

// Interval records carry whole seconds in 15 bits, so 32,767.999 s is the
// longest duration the timer can be told.
constexpr uint32_t kLongestIntervalMs = 32'768 * kMsPerSecond - 1;

// A start time is a time of day; the record could hold later values, but the
// timer's clock never reaches them, so a trigger there would never fire.
constexpr uint32_t kLatestStartMs = kMsPerDay - 1;

// True when the duration survives the interval record whole (to the second).
inline bool FitsIntervalRecord(uint32_t durationMs)
{
    return durationMs <= kLongestIntervalMs;
}

// True when the start time is a time of day the timer will reach.
inline bool FitsStartRecord(uint32_t startMs)
{
    return startMs <= kLatestStartMs;
}

// The length of the image of a program with this many triggers and this many
// intervals in all of them, without building it.
constexpr std::size_t DeviceImageLength(std::size_t triggers, std::size_t intervals)
{
    return 7 + 4 * triggers + 2 * intervals;
}

// Appends the image of the program to the buffer, triggers in the given order
// (the caller keeps them sorted). Values that do not fit their records are
// cut to their fields rather than refused: the image is also built only to be
// measured, for programs still being edited.
void EncodeDeviceImage(const Program& program, std::vector<uint8_t>& image);
