// The identity of a file, from its handle's information.
#include "file/file_stamp.h"

#include <windows.h>

#include "file/file_handle_windows.h"
#include "file/wide_path_windows.h"

std::optional<FileIdentity> IdentityOfFile(const std::string& utf8Path)
{
    std::wstring path;
    if (!ToWidePath(utf8Path, path))
        return std::nullopt;
    // Opened for no access at all: only its information is read, and others
    // may go on doing anything with it.
    FileHandle file(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION information{};
    if (file.Get() == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(file.Get(), &information))
        return std::nullopt;
    FileIdentity identity;
    identity.device = information.dwVolumeSerialNumber;
    identity.number = (static_cast<uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
    identity.size = (static_cast<uint64_t>(information.nFileSizeHigh) << 32) | information.nFileSizeLow;
    identity.modified = static_cast<int64_t>((static_cast<uint64_t>(information.ftLastWriteTime.dwHighDateTime) << 32) |
                                             information.ftLastWriteTime.dwLowDateTime);
    return identity;
}
