// The state folder under %LOCALAPPDATA%, and a lock file opened without
// sharing and deleted when it is closed, which Windows does when the
// process ends.
#include "file/unsaved_copy_place.h"

#include <cstdlib>
#include <utility>

#include <windows.h>

#include "file/wide_path_windows.h"

std::string UnsavedCopyFolder()
{
    const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
    std::string folder;
    if (local == nullptr || local[0] == L'\0' || !FromWidePath(local, folder))
        return std::string();
    return folder + "\\Tavlin";
}

int64_t CurrentProcessId()
{
    return static_cast<int64_t>(GetCurrentProcessId());
}

bool CopyLock::Take(const std::string& utf8Path)
{
    Release();
    std::wstring wide;
    if (!ToWidePath(utf8Path, wide))
        return false;
    // Another process that has it open makes this open fail with a sharing
    // violation: its lock is held.
    const HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE,
                                    nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    m_handle = reinterpret_cast<intptr_t>(file);
    m_path = utf8Path;
    return true;
}

void CopyLock::Release()
{
    if (m_handle == kNone)
        return;
    CloseHandle(reinterpret_cast<HANDLE>(std::exchange(m_handle, kNone)));
    m_path.clear();
}
