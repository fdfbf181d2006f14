// Replacing a file's whole content through a flushed temporary file put in
// its place, with Windows' own calls on wide-character paths. Windows keeps
// a file's permissions in its security descriptor, which ReplaceFileW carries
// over; the read-only attribute stands for the permission bits, and a file
// this user may not open for writing is refused.
#include "file/safe_file_write.h"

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

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The file a path names, with every symbolic link resolved; a path that does
// not exist yet is taken as it is. `exists` tells which. A dangling link, a
// folder, a device and a read-only file are refused, and so is a file that
// this user may not write or that another program holds without letting
// others write it.
bool ResolveTarget(const std::wstring& path, std::wstring& target, bool& exists)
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
    FileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.Get() == INVALID_HANDLE_VALUE || GetFileType(file.Get()) != FILE_TYPE_DISK)
        return false;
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

// Puts the complete temporary file in the target's place. ReplaceFileW keeps
// the old file's security and streams, and its attributes, which are also
// given to the temporary file first, as not every implementation of
// ReplaceFileW carries them (Wine's does not). A new file is moved into place
// with the move written through to the disk.
bool PutInPlace(const std::wstring& temporaryPath, const std::wstring& target, bool exists)
{
    if (!exists)
        return MoveFileExW(temporaryPath.c_str(), target.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    constexpr DWORD kKept = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                            FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        !SetFileAttributesW(temporaryPath.c_str(), (attributes & kKept) ? (attributes & kKept) : FILE_ATTRIBUTE_NORMAL))
        return false;
    return ReplaceFileW(target.c_str(), temporaryPath.c_str(), nullptr, 0, nullptr, nullptr) != 0;
}

}  // namespace

bool WriteFileSafely(const std::string& path, const std::string& bytes)
{
    std::wstring widePath;
    std::wstring target;
    bool exists = false;
    if (!ToWidePath(path, widePath) || !ResolveTarget(widePath, target, exists))
        return false;

    std::wstring temporaryPath;
    FileHandle file(CreateTemporaryBeside(target, temporaryPath));
    if (file.Get() == INVALID_HANDLE_VALUE)
        return false;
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
    // On a failure the old file keeps its name and content; what is left of
    // the temporary file goes.
    if (!PutInPlace(temporaryPath, target, exists)) {
        DeleteFileW(temporaryPath.c_str());
        return false;
    }
    return true;
}

BeforeReplaceHook ReplaceBeforeReplaceHook(BeforeReplaceHook hook)
{
    return std::exchange(BeforeReplace(), std::move(hook));
}
