// Reads program files (.tvl) into a program.
#pragma once

#include <string>
#include <string_view>

#include "file/regular_file_reader.h"
#include "program/program.h"

// How a file that was accepted ends: with its end line (`</TavlinTimer>`),
// or after a whole line without it, as a file cut short or still being
// written does; what was read up to there is the program.
enum class ProgramFileEnding { kEndLine, kNoEndLine };

// Appends the triggers of the program file `bytes` to `program`. Returns
// false when the file is rejected; triggers appended before the rejection
// may stay in `program`, and the caller discards them. A file whose last line
// is cut (no line end, and no closing `>`) is rejected. `ending`, where given,
// tells how an accepted file ended.
bool ParseProgramFile(std::string_view bytes, Program& program, ProgramFileEnding* ending = nullptr);

// Reads the file at `utf8Path` and parses it as above, line by line: reading
// stops at the line that rejects the file. Returns false when the file cannot
// be opened or read, is not a regular file (a folder, a device, a FIFO), or
// is rejected.
bool ReadProgramFileAt(const std::string& utf8Path, Program& program,
                       ProgramFileEnding* ending = nullptr);

// The same, reading at most `mostBytes` of the file: one that goes on beyond
// them before its end line is rejected with `beyondLimit` set, and nothing
// more of it is read (it may be growing without end).
bool ReadProgramFileAt(const std::string& utf8Path, Program& program, ProgramFileEnding* ending,
                       std::size_t mostBytes, bool& beyondLimit);

// Parses a program file given piece by piece, as ReadProgramFileAt reads one:
// `read` sets the next piece (an empty one at the end of the file) and
// returns false when the file cannot be read, which rejects it. The pieces
// may split the file anywhere.
bool ReadProgramFilePieces(const FilePieceReader& read, Program& program,
                           ProgramFileEnding* ending = nullptr);
