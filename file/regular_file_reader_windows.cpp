// Reading a regular file piece by piece, with Windows' own calls.
#include "file/regular_file_reader.h"

#include <memory>
#include <vector>

#include <windows.h>

#include "file/file_handle_windows.h"
#include "file/wide_path_windows.h"

FilePieceReader OpenRegularFileReader(const std::string& utf8Path, std::size_t pieceSize)
{
    std::wstring path;
    if (!ToWidePath(utf8Path, path) || pieceSize == 0 || pieceSize > static_cast<std::size_t>(MAXDWORD)) {
        return {};
    }
    // A folder does not open without FILE_FLAG_BACKUP_SEMANTICS; a device,
    // a pipe or a console opens without waiting and is refused by its type.
    // Others may go on reading, writing and renaming the file meanwhile.
    auto file = std::make_shared<FileHandle>(CreateFileW(path.c_str(), GENERIC_READ,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    BY_HANDLE_FILE_INFORMATION information{};
    if (file->Get() == INVALID_HANDLE_VALUE || GetFileType(file->Get()) != FILE_TYPE_DISK ||
        !GetFileInformationByHandle(file->Get(), &information) ||
        (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return {};
    }
    auto block = std::make_shared<std::vector<char>>(pieceSize);
    return [file, block](std::string_view& piece) {
        DWORD count = 0;
        if (!ReadFile(file->Get(), block->data(), static_cast<DWORD>(block->size()), &count, nullptr)) {
            return false;
        }
        piece = std::string_view(block->data(), count);
        return true;
    };
}
