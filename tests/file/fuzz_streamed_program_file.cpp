// Fuzzes the program file reader as File > Open runs it, on a file given in
// pieces: however the pieces split the file (inside a line, between CR and
// LF, a byte at a time), the result is the one the whole file gives.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "file/program_file_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first bytes give the lengths of the pieces in turn (0 stands for
    // 256), the rest is the file.
    constexpr size_t kLengthCount = 4;
    if (size < kLengthCount)
        return 0;
    const uint8_t* lengths = data;
    const std::string_view file(reinterpret_cast<const char*>(data + kLengthCount),
                                size - kLengthCount);

    Program whole;
    const bool wholeAccepted = ParseProgramFile(file, whole);

    std::string_view rest = file;
    size_t next = 0;
    Program pieces;
    const bool piecesAccepted = ReadProgramFilePieces(
        [&](std::string_view& piece) {
            const size_t length = lengths[next++ % kLengthCount];
            piece = rest.substr(0, length == 0 ? 256 : length);
            rest.remove_prefix(piece.size());
            return true;
        },
        pieces);
    if (piecesAccepted != wholeAccepted || (wholeAccepted && pieces != whole))
        std::abort();
    return 0;
}
