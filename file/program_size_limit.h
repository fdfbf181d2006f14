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

// The most bytes of a program file read before its end line. A line holds at
// most 255 characters and its CR LF, and every line but the header and the
// footer adds at least 2 bytes of timer memory (an interval 2 for its line,
// a trigger 4 for its start and end lines), so the file of any program the
// editor opens fits in this; one that does not is too large, whatever follows.
constexpr std::size_t kMostFileBytesRead = (1 + (kMostBytesOpened - 7) / 2 + 1) * 257;

// The timer memory the program takes: 7 bytes of frame, 4 for each trigger
// and 2 for each interval, as the timer stores them.
std::size_t TimerBytesOf(const Program& program);

// Empty for a program the editor opens; for one too large, what the user is
// told: how much the file holds beside what the timer holds.
std::string SizeRefusal(const Program& program);
// The refusal's second part: the editor's limit beside the program's size.
std::string SizeRefusalDetail(const Program& program);
// Both parts for a file that goes on beyond kMostFileBytesRead.
std::string FileSizeRefusal();
std::string FileSizeRefusalDetail();
