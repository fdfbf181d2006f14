// Reading a regular file piece by piece, without ever waiting on or reading
// what is not one; one implementation per platform.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// Gives the file's next piece in `piece`, at most the piece size long; an
// empty piece is the end of the file. Returns false when reading fails.
using FilePieceReader = std::function<bool(std::string_view& piece)>;

// Opens the file at `utf8Path` (a UTF-8 path) for reading. Returns an empty
// reader when it cannot be opened or is not a regular file (a folder, a
// device, a FIFO): opening such a thing never waits, and nothing of it is
// read. The file stays open as long as any copy of the reader lives.
FilePieceReader OpenRegularFileReader(const std::string& utf8Path, std::size_t pieceSize);
