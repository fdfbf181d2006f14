// The largest program the editor opens: far more than the timer holds, and
// no more than it shows promptly.
#pragma once

#include <cstddef>
#include <string>

#include "program/program.h"

// The timer's memory, in bytes.
constexpr std::size_t kTimerMemory = 127;

// Bytes of timer memory, ten times what the timer holds: the editor makes a panel
// for each trigger and a row for each interval, some 1.5 ms for each of
// their bytes, so that the largest program it opens is on the screen in
// under 2 s (see editing_benchmark).
constexpr std::size_t kMostBytesOpened = 1270;

// The timer memory the program takes: 7 bytes of frame, 4 for each trigger
// and 2 for each interval, as the timer stores them.
std::size_t TimerBytesOf(const Program& program);

// Empty for a program the editor opens; for one too large, what the user is
// told: how much the file holds beside what the timer holds.
std::string SizeRefusal(const Program& program);
// The refusal's second part: the editor's limit beside the program's size.
std::string SizeRefusalDetail(const Program& program);
