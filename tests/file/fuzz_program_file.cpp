// Fuzzes the program file reader: it must never crash or hang, and a file it
// accepts, written back and read again, must give the same program.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "file/program_file_reader.h"
#include "file/program_file_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Program program;
    if (!ParseProgramFile(std::string_view(reinterpret_cast<const char*>(data), size), program)) {
        return 0;
    }
    Program readBack;
    if (!ParseProgramFile(FormatProgramFile(program), readBack) || readBack != program) {
        std::abort();
    }
    return 0;
}
