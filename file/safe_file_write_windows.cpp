// Replacing a file's whole content through a flushed temporary file put in
// its place, with Windows' own calls on wide-character paths. Windows keeps
// a file's permissions in its security descriptor, which ReplaceFileW carries
// over; the read-only attribute stands for the permission bits, and a file
// this user may not open for writing is refused.
//
// ReplaceFileW is not all or nothing: without a backup name, its error
// ERROR_UNABLE_TO_MOVE_REPLACEMENT means "the replaced file no longer exists
// and the replacement file exists under its original name". So after a
// failure the temporary file goes only while the target still is the old
// file; where the old file is gone, the temporary file is moved into its
// place, and kept (and named to the caller) when even that fails.
#include "file/safe_file_write.h"
#include "file/safe_file_write_windows.h"

#include <algorithm>
#include <random>
#include <utility>

#include <windows.h>

#include "file/file_handle_windows.h"
#include "file/wide_path_windows.h"

namespace {

BeforeReplaceHook& BeforeReplace()
{
    static BeforeReplaceHook hook;
    return hook;
}

ReplaceCalls& Calls()
{
    static ReplaceCalls calls = SystemWindowsReplaceCalls();
    return calls;
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Which file a name stands for: its volume and its number there, which a
// rename keeps.
struct FileIdentity {
    DWORD volume = 0;
    DWORD high = 0;
    DWORD low = 0;
    bool known = false;

    bool operator==(const FileIdentity& other) const
    {
        return known && other.known && volume == other.volume && high == other.high && low == other.low;
    }
};

FileIdentity IdentityOf(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION information{};
    FileIdentity identity;
    if (GetFileInformationByHandle(file, &information)) {
        identity.volume = information.dwVolumeSerialNumber;
        identity.high = information.nFileIndexHigh;
        identity.low = information.nFileIndexLow;
        identity.known = true;
    }
    return identity;
}

// A handle that only looks at a file: it asks for no access, so no other
// program's sharing stands in its way.
HANDLE LookAt(const std::wstring& path)
{
    return CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// What a name holds after a failed replacement.
enum class TargetHolds { kOldFile, kNewFile, kNothing, kSomethingElse };

TargetHolds WhatTargetHolds(const std::wstring& target, const FileIdentity& oldFile,
                            const FileIdentity& newFile)
{
    FileHandle file(LookAt(target));
    if (file.Get() == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? TargetHolds::kNothing
                                                                              : TargetHolds::kSomethingElse;
    }
    const FileIdentity identity = IdentityOf(file.Get());
    if (identity == oldFile)
        return TargetHolds::kOldFile;
    if (identity == newFile)
        return TargetHolds::kNewFile;
    return TargetHolds::kSomethingElse;
}

// The file a path names, with every symbolic link resolved; a path that does
// not exist yet is taken as it is. `exists` tells which, and `identity` which
// file it is. A dangling link, a folder, a device and a read-only file are
// refused, and so is a file that this user may not write. A file that another
// program holds open is left to ReplaceFileW, which replaces one held with
// delete sharing as Windows allows and refuses the others.
bool ResolveTarget(const std::wstring& path, std::wstring& target, bool& exists, FileIdentity& identity)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        // Only a missing file is made; a missing folder is refused. (A link
        // whose file is missing has attributes of its own, and is refused
        // below, as it cannot be opened.)
        exists = false;
        target = path;
        return GetLastError() == ERROR_FILE_NOT_FOUND;
    }
    exists = true;
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0)
        return false;
    {
        // Windows checks the user's rights before other programs' sharing.
        FileHandle writable(CreateFileW(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
        if (writable.Get() == INVALID_HANDLE_VALUE && GetLastError() != ERROR_SHARING_VIOLATION)
            return false;
    }
    FileHandle file(LookAt(path));
    if (file.Get() == INVALID_HANDLE_VALUE || GetFileType(file.Get()) != FILE_TYPE_DISK)
        return false;
    identity = IdentityOf(file.Get());
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        target = path;
        return true;
    }
    const DWORD length = GetFinalPathNameByHandleW(file.Get(), nullptr, 0, FILE_NAME_NORMALIZED);
    if (length == 0)
        return false;
    target.assign(length, L'\0');
    const DWORD written = GetFinalPathNameByHandleW(file.Get(), target.data(), length, FILE_NAME_NORMALIZED);
    if (written == 0 || written >= length)
        return false;
    target.resize(written);
    return (GetFileAttributesW(target.c_str()) & FILE_ATTRIBUTE_READONLY) == 0;
}

// The folder part of a path, with its separator; "" for a bare name.
std::wstring FolderPartOf(const std::wstring& path)
{
    const std::size_t separator = path.find_last_of(L"\\/:");
    return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator + 1);
}

// Creates a new file in the folder of `target` under a name no other file
// has; it takes the folder's inherited permissions.
HANDLE CreateTemporaryBeside(const std::wstring& target, std::wstring& temporaryPath)
{
    static const wchar_t kLetters[] = L"abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device seed;
    std::minstd_rand random(seed());
    std::uniform_int_distribution<std::size_t> letter(0, sizeof kLetters / sizeof kLetters[0] - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::wstring suffix(6, L'x');
        for (wchar_t& c : suffix)
            c = kLetters[letter(random)];
        temporaryPath = FolderPartOf(target) + L".tavlin-save-" + suffix;
        HANDLE file = CreateFileW(temporaryPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
            return file;
    }
    return INVALID_HANDLE_VALUE;
}

bool WriteAll(HANDLE file, const std::string& bytes)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - written, 1u << 30));
        DWORD count = 0;
        if (!WriteFile(file, bytes.data() + written, chunk, &count, nullptr) || count == 0)
            return false;
        written += count;
    }
    return true;
}

// What became of the temporary file.
enum class Placed { kInPlace, kRemovable, kOnlyCopy };

// Puts the complete temporary file in the target's place. ReplaceFileW keeps
// the old file's security and streams, and its attributes, which are also
// given to the temporary file first, as not every implementation of
// ReplaceFileW carries them (Wine's does not). A new file, and a file on a
// volume where ReplaceFileW is not supported, is moved into place with the
// move written through to the disk.
Placed PutInPlace(const std::wstring& temporaryPath, const FileIdentity& temporary, const std::wstring& target,
                  bool exists, const FileIdentity& old)
{
    if (!exists)
        return Calls().moveFile(temporaryPath, target) == 0 ? Placed::kInPlace : Placed::kRemovable;
    constexpr DWORD kKept = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                            FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        !SetFileAttributesW(temporaryPath.c_str(), (attributes & kKept) ? (attributes & kKept) : FILE_ATTRIBUTE_NORMAL))
        return Placed::kRemovable;
    const DWORD error = Calls().replaceFile(target, temporaryPath);
    if (error == 0)
        return Placed::kInPlace;
    switch (WhatTargetHolds(target, old, temporary)) {
    case TargetHolds::kNewFile:
        return Placed::kInPlace;
    case TargetHolds::kOldFile:
        if (error != ERROR_INVALID_FUNCTION && error != ERROR_NOT_SUPPORTED)
            return Placed::kRemovable;
        // Some network and non-NTFS volumes have no ReplaceFileW.
        return Calls().moveFile(temporaryPath, target) == 0 ? Placed::kInPlace : Placed::kRemovable;
    case TargetHolds::kNothing:
        return Calls().moveFile(temporaryPath, target) == 0 ? Placed::kInPlace : Placed::kOnlyCopy;
    case TargetHolds::kSomethingElse:
        break;
    }
    return Placed::kOnlyCopy;
}

}  // namespace

ReplaceCalls SystemWindowsReplaceCalls()
{
    return {
        [](const std::wstring& replaced, const std::wstring& replacement) -> unsigned long {
            return ReplaceFileW(replaced.c_str(), replacement.c_str(), nullptr, 0, nullptr, nullptr)
                       ? 0
                       : GetLastError();
        },
        [](const std::wstring& from, const std::wstring& to) -> unsigned long {
            return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
                       ? 0
                       : GetLastError();
        },
    };
}

ReplaceCalls ReplaceWindowsReplaceCalls(ReplaceCalls calls)
{
    return std::exchange(Calls(), std::move(calls));
}

bool WriteFileSafely(const std::string& path, const std::string& bytes)
{
    std::string keptAt;
    return WriteFileSafely(path, bytes, keptAt);
}

bool WriteFileSafely(const std::string& path, const std::string& bytes, std::string& keptAt)
{
    keptAt.clear();
    std::wstring widePath;
    std::wstring target;
    bool exists = false;
    FileIdentity old;
    if (!ToWidePath(path, widePath) || !ResolveTarget(widePath, target, exists, old))
        return false;

    std::wstring temporaryPath;
    FileHandle file(CreateTemporaryBeside(target, temporaryPath));
    if (file.Get() == INVALID_HANDLE_VALUE)
        return false;
    const FileIdentity temporary = IdentityOf(file.Get());
    const bool written = WriteAll(file.Get(), bytes) && FlushFileBuffers(file.Get()) != 0;
    if (!file.Close() || !written) {
        DeleteFileW(temporaryPath.c_str());
        return false;
    }
    if (BeforeReplace()) {
        std::string utf8TemporaryPath;
        FromWidePath(temporaryPath, utf8TemporaryPath);
        BeforeReplace()(utf8TemporaryPath);
    }
    switch (PutInPlace(temporaryPath, temporary, target, exists, old)) {
    case Placed::kInPlace:
        return true;
    case Placed::kRemovable:
        // The target is still the old file (or there was none); the
        // program is still in the editor.
        DeleteFileW(temporaryPath.c_str());
        return false;
    case Placed::kOnlyCopy:
        FromWidePath(temporaryPath, keptAt);
        return false;
    }
    return false;
}

BeforeReplaceHook ReplaceBeforeReplaceHook(BeforeReplaceHook hook)
{
    return std::exchange(BeforeReplace(), std::move(hook));
}
