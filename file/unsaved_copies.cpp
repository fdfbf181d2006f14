// The copies of unsaved programs: their format, and how they are found,
// written and removed.
#include "file/unsaved_copies.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "file/program_file_reader.h"
#include "file/program_file_writer.h"
#include "file/regular_file_reader.h"
#include "file/safe_file_write.h"

namespace fs = std::filesystem;

namespace {

// Turns an unsaved program into length-prefixed text and back, and manages the files that hold
// such text in one folder. Copy and lock are a pair that differ only in extension, and a copy is
// touched only while its lock is held. TakeLeftCopies gathers the pairs whose lock it can take,
// and Read, Remove and SetAside then work on those. Write takes this editor's own lock on the
// first call and replaces the same copy on later ones, while the Remove without an argument
// deletes that copy but keeps its lock and name.
constexpr std::string_view kHeader = "TavlinUnsaved 1\n";
constexpr std::string_view kCopyExtension = ".unsaved";
constexpr std::string_view kLockExtension = ".lock";
constexpr std::string_view kSetAsideExtension = ".unreadable";
// What WriteFileSafely names its temporary files.
constexpr std::string_view kTemporaryPrefix = ".tavlin-save-";
// A temporary file this old belongs to no write still under way.
constexpr auto kStaleTemporary = std::chrono::minutes(1);

// Swaps the extension: "/s/41-1700.unsaved" gives "/s/41-1700.lock". The path must end in
// kCopyExtension, since the tail is cut by length without being looked at.
std::string LockPathOf(const std::string& copyPath)
{
    return copyPath.substr(0, copyPath.size() - kCopyExtension.size()) + std::string(kLockExtension);
}

// Reads "<word> <number>\n" at `at`, moving past it.
bool ReadField(std::string_view bytes, std::string_view word, size_t& at, uint64_t& number)
{
    // `at` must not be past the end of `bytes`, or substr throws. It may already have moved when
    // false is returned, so a caller has to give up then.
    const std::string prefix = std::string(word) + " ";
    if (bytes.substr(at, prefix.size()) != prefix)
        return false;
    at += prefix.size();
    const size_t start = at;
    number = 0;
    // Nineteen digits always fit in 64 bits, so the sum cannot overflow. A twentieth digit stops
    // the loop and is then refused, because it is not the newline expected there.
    while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9' && at - start < 19)
        number = number * 10 + static_cast<uint64_t>(bytes[at++] - '0');
    if (at == start || at >= bytes.size() || bytes[at] != '\n')
        return false;
    ++at;
    return true;
}

// Joins the pieces until an empty one marks the end. On false, `bytes` may hold part of the file.
bool ReadWhole(const std::string& path, std::string& bytes)
{
    const FilePieceReader read = OpenRegularFileReader(path, 64 * 1024);
    if (!read)
        return false;
    bytes.clear();
    for (;;) {
        std::string_view piece;
        if (!read(piece))
            return false;
        if (piece.empty())
            return true;
        bytes.append(piece);
    }
}

}  // namespace

std::string FormatUnsavedCopy(const UnsavedProgram& unsaved)
{
    const std::string program = FormatProgramFile(unsaved.program);
    std::string bytes(kHeader);
    bytes += "written " + std::to_string(unsaved.writtenAt) + "\n";
    // The length counts bytes, so a name may itself contain a newline. No file name gives "file 0"
    // followed by an empty line.
    bytes += "file " + std::to_string(unsaved.fileName.size()) + "\n" + unsaved.fileName + "\n";
    bytes += "program " + std::to_string(program.size()) + "\n" + program;
    return bytes;
}

bool ParseUnsavedCopy(std::string_view bytes, UnsavedProgram& unsaved)
{
    if (bytes.substr(0, kHeader.size()) != kHeader)
        return false;
    size_t at = kHeader.size();
    uint64_t writtenAt = 0, nameLength = 0, programLength = 0;
    // The tests run in file order, each starting where the last one left `at`. Comparing with what
    // remains, rather than adding to `at`, keeps a huge length from wrapping round, and the >=
    // leaves room for the newline after the name.
    if (!ReadField(bytes, "written", at, writtenAt) || !ReadField(bytes, "file", at, nameLength) ||
        nameLength >= bytes.size() - at || bytes[at + nameLength] != '\n')
        return false;
    const std::string fileName(bytes.substr(at, nameLength));
    at += nameLength + 1;
    // The program must fill the rest exactly, so both missing and extra bytes at the end are
    // refused.
    if (!ReadField(bytes, "program", at, programLength) || programLength != bytes.size() - at)
        return false;
    // The copy was written from a program, so its program part is exactly
    // that program's file.
    const std::string_view programBytes = bytes.substr(at);
    Program program;
    if (!ParseProgramFile(programBytes, program) || FormatProgramFile(program) != programBytes)
        return false;
    // Assigned only once every check has passed, so a refused copy leaves `unsaved` as it was.
    unsaved.program = std::move(program);
    unsaved.fileName = fileName;
    unsaved.writtenAt = static_cast<int64_t>(writtenAt);
    return true;
}

UnsavedCopies::UnsavedCopies(std::string folder) : m_folder(std::move(folder)) {}

std::vector<LeftCopy> UnsavedCopies::TakeLeftCopies()
{
    std::vector<LeftCopy> left;
    if (m_folder.empty())
        return left;
    std::error_code error;
    std::vector<std::string> copies, locks;
    // A folder that does not exist sets `error`, and the loop then does not run at all.
    for (fs::directory_iterator entry(fs::u8path(m_folder), error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().u8string();
        const std::string path = entry->path().u8string();
        // The size test keeps the subtraction from wrapping for short names, and leaves out a name
        // that is nothing but the extension.
        if (name.size() > kCopyExtension.size() &&
            name.compare(name.size() - kCopyExtension.size(), std::string::npos,
                         kCopyExtension) == 0) {
            copies.push_back(path);
        } else if (name.size() > kLockExtension.size() &&
                   name.compare(name.size() - kLockExtension.size(), std::string::npos,
                                kLockExtension) == 0) {
            locks.push_back(path);
        } else if (name.compare(0, kTemporaryPrefix.size(), kTemporaryPrefix) == 0) {
            // A temporary file whose age cannot be read is kept, as its write may still be under
            // way.
            std::error_code timeError;
            const auto written = fs::last_write_time(entry->path(), timeError);
            if (!timeError && fs::file_time_type::clock::now() - written > kStaleTemporary)
                fs::remove(entry->path(), timeError);
        }
    }
    // Directory order is unspecified. The order here is that of text, so "10-5.unsaved" comes
    // before "9-5.unsaved".
    std::sort(copies.begin(), copies.end());
    for (const std::string& path : copies) {
        if (path == m_ownPath)
            continue;
        LeftCopy copy{path, CopyLock()};
        // Held by its editor, which still runs.
        if (!copy.lock.Take(LockPathOf(path)))
            continue;
        // Gone while its editor let go: nothing left to offer.
        std::error_code existsError;
        // Asked only after the lock is taken, since until then the editor could still remove its
        // copy. Skipping drops `copy`, whose lock is released with it.
        if (!fs::exists(fs::u8path(path), existsError))
            continue;
        left.push_back(std::move(copy));
    }
    // A lock without a copy is left by an editor that ended with nothing
    // unsaved; taking it removes it, unless its editor still runs.
    for (const std::string& lockPath : locks) {
        const std::string copyPath =
            lockPath.substr(0, lockPath.size() - kLockExtension.size()) + std::string(kCopyExtension);
        if (std::find(copies.begin(), copies.end(), copyPath) != copies.end() ||
            copyPath == m_ownPath)
            continue;
        CopyLock lock;
        lock.Take(lockPath);
    }
    return left;
}

bool UnsavedCopies::Read(const LeftCopy& copy, UnsavedProgram& unsaved)
{
    std::string bytes;
    return ReadWhole(copy.path, bytes) && ParseUnsavedCopy(bytes, unsaved);
}

void UnsavedCopies::Remove(LeftCopy& copy)
{
    std::error_code error;
    // The copy goes before the lock; the other way round, another editor could take the copy in
    // between and offer it too.
    fs::remove(fs::u8path(copy.path), error);
    copy.lock.Release();
}

std::string UnsavedCopies::SetAside(LeftCopy& copy)
{
    // "41-1700.unsaved" becomes "41-1700.unsaved.unreadable", which no longer ends in the
    // extension TakeLeftCopies looks for.
    const std::string aside = copy.path + std::string(kSetAsideExtension);
    std::error_code error;
    fs::rename(fs::u8path(copy.path), fs::u8path(aside), error);
    copy.lock.Release();
    return error ? std::string() : aside;
}

bool UnsavedCopies::Write(const UnsavedProgram& unsaved)
{
    if (m_folder.empty())
        return false;
    if (!m_ownLock.IsHeld()) {
        std::error_code error;
        // A failure is not looked at here: without the folder the lock file cannot be made, and
        // Take returns false below.
        fs::create_directories(fs::u8path(m_folder), error);
        // The process id and the start make the name this editor's alone,
        // even where an ended editor's copy had the same process id.
        const std::string base =
            (fs::u8path(m_folder) / (std::to_string(CurrentProcessId()) + "-" +
                                     std::to_string(std::time(nullptr))))
                .u8string();
        // Locked before the copy exists, so that no other editor finds the copy without a holder.
        // If this fails, m_ownPath stays empty and the next Write starts again with a new name.
        if (!m_ownLock.Take(base + std::string(kLockExtension)))
            return false;
        m_ownPath = base + std::string(kCopyExtension);
    }
    return WriteFileSafely(m_ownPath, FormatUnsavedCopy(unsaved));
}

void UnsavedCopies::Remove()
{
    if (m_ownPath.empty())
        return;
    std::error_code error;
    // A copy that is already gone is no error. The lock stays held, so a later Write uses the same
    // name again.
    fs::remove(fs::u8path(m_ownPath), error);
}
