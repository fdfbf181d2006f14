// Stamps of files: identity from the platform, and a hash of the bytes.
#include "file/file_stamp.h"

#include <string_view>

#include "file/regular_file_reader.h"

namespace {

// FNV-1a, 64 bits: not a defence against anyone, only a way to see that
// bytes are not the ones seen before.
class BytesHash {
public:
    void Add(std::string_view bytes)
    {
        for (const char c : bytes) {
            m_hash ^= static_cast<unsigned char>(c);
            m_hash *= 0x100000001b3ull;
        }
    }
    uint64_t Get() const { return m_hash; }

private:
    uint64_t m_hash = 0xcbf29ce484222325ull;
};

// More than any program file the editor opens; beyond it, size and time
// tell a change.
constexpr uint64_t kMostBytesHashed = 16u << 20;

}  // namespace

std::optional<FileStamp> StampFile(const std::string& utf8Path)
{
    // The identity first: a file replaced while it is hashed then has a
    // stamp that matches neither file, and is taken as changed.
    const std::optional<FileIdentity> identity = IdentityOfFile(utf8Path);
    if (!identity)
        return std::nullopt;
    const FilePieceReader read = OpenRegularFileReader(utf8Path, 64 * 1024);
    if (!read)
        return std::nullopt;
    BytesHash hash;
    uint64_t hashed = 0;
    for (;;) {
        std::string_view piece;
        if (!read(piece))
            return std::nullopt;
        if (piece.empty() || hashed >= kMostBytesHashed)
            break;
        hash.Add(piece);
        hashed += piece.size();
    }
    return FileStamp{*identity, hash.Get()};
}

std::optional<FileStamp> StampWrittenFile(const std::string& utf8Path, const std::string& bytes)
{
    const std::optional<FileIdentity> identity = IdentityOfFile(utf8Path);
    if (!identity)
        return std::nullopt;
    BytesHash hash;
    hash.Add(std::string_view(bytes).substr(0, kMostBytesHashed));
    return FileStamp{*identity, hash.Get()};
}
