// Reading a regular file piece by piece, with POSIX calls.
#include "file/regular_file_reader.h"
#include "file/regular_file_reader_posix.h"

#include <cerrno>
#include <memory>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "file/file_descriptor_posix.h"

namespace {

FileReadCall& ReadCall()
{
    static FileReadCall call;
    return call;
}

}  // namespace

FilePieceReader OpenRegularFileReader(const std::string& utf8Path, std::size_t pieceSize)
{
    // Opened without waiting, since opening a FIFO waits for a writer; only
    // a regular file is read at all (a device such as /dev/zero never ends).
    auto file = std::make_shared<FileDescriptor>(open(utf8Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    if (file->Get() < 0 || fstat(file->Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return {};
    }
    auto block = std::make_shared<std::vector<char>>(pieceSize);
    return [file, block](std::string_view& piece) {
        for (;;) {
            const ssize_t count = ReadCall() ? ReadCall()(file->Get(), block->data(), block->size())
                                             : read(file->Get(), block->data(), block->size());
            if (count >= 0) {
                piece = std::string_view(block->data(), static_cast<std::size_t>(count));
                return true;
            }
            if (errno != EINTR) {
                return false;
            }
        }
    };
}

FileReadCall ReplaceFileReadCall(FileReadCall call)
{
    return std::exchange(ReadCall(), std::move(call));
}
