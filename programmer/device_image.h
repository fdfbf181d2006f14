// The device image: the bytes the timer stores as its program, built from a
// plain program, and the size of the memory that holds it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "program/program.h"
#include "program/program_problems.h"

// The longest image the timer accepts. Images are always odd in length, so
// the next longer one (129 bytes) is the first that does not fit.
constexpr std::size_t kDeviceMemorySize = 127;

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
