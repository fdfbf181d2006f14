// The identity of a file, from stat(2).
#include "file/file_stamp.h"

#include <sys/stat.h>

// Takes all four fields from one stat call, which follows symbolic links, so a link has its
// target's identity.
std::optional<FileIdentity> IdentityOfFile(const std::string& utf8Path)
{
    struct stat status {};
    if (stat(utf8Path.c_str(), &status) != 0)
        return std::nullopt;
    FileIdentity identity;
    identity.device = static_cast<uint64_t>(status.st_dev);
    identity.number = static_cast<uint64_t>(status.st_ino);
    identity.size = static_cast<uint64_t>(status.st_size);
    // Seconds and nanoseconds in one count: 2 s and 5 ns give 2000000005.
    identity.modified = static_cast<int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
    return identity;
}
