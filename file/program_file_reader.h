// Reads program files (.tvl) into a program.
#pragma once

#include <string>
#include <string_view>

#include "file/regular_file_reader.h"
#include "program/program.h"

// Appends the triggers of the program file `bytes` to `program`. Returns
// false when the file is rejected; triggers appended before the rejection
// may stay in `program`, and the caller discards them.
bool ParseProgramFile(std::string_view bytes, Program& program);

// Reads the file at `utf8Path` and parses it as above, line by line: reading
// stops at the line that rejects the file. Returns false when the file cannot
// be opened or read, is not a regular file (a folder, a device, a FIFO), or
// is rejected.
bool ReadProgramFileAt(const std::string& utf8Path, Program& program);

// Parses a program file given piece by piece, as ReadProgramFileAt reads one:
// `read` sets the next piece (an empty one at the end of the file) and
// returns false when the file cannot be read, which rejects it. The pieces
// may split the file anywhere.
bool ReadProgramFilePieces(const FilePieceReader& read, Program& program);
