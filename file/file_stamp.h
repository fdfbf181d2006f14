// What a file on disk was when the editor last read or wrote it, so that a
// change made by another program since is seen before it is overwritten.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Which file a name stands for (its device and its number there, which a
// rename keeps), with its size and modification time; one implementation per
// platform.
struct FileIdentity {
    uint64_t device = 0;
    uint64_t number = 0;
    uint64_t size = 0;
    int64_t modified = 0;  // in the platform's own finest unit

    bool operator==(const FileIdentity& other) const
    {
        return device == other.device && number == other.number && size == other.size &&
               modified == other.modified;
    }
};

// The identity of the file at `utf8Path`; none when nothing is there or it
// cannot be looked at.
std::optional<FileIdentity> IdentityOfFile(const std::string& utf8Path);

struct FileStamp {
    FileIdentity identity;
    uint64_t hash = 0;  // of the file's bytes

    bool operator==(const FileStamp& other) const
    {
        return identity == other.identity && hash == other.hash;
    }
    bool operator!=(const FileStamp& other) const { return !(*this == other); }
};

// The file at `utf8Path` as it is now; none when it is not there or is not a
// regular file that can be read.
std::optional<FileStamp> StampFile(const std::string& utf8Path);

// The file at `utf8Path` just after `bytes` were written to it: its identity
// as it is now, and the hash of those bytes. Where another program replaced
// the file in between, the hash is not its, so the change is still seen.
std::optional<FileStamp> StampWrittenFile(const std::string& utf8Path, const std::string& bytes);
