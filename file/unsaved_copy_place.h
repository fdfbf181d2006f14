// Where the copies of unsaved programs are kept, and the lock that tells a
// running editor's copy from one whose editor has ended; one implementation
// per platform.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

// The editor's folder for the state it keeps between runs, as a UTF-8 path:
// $XDG_STATE_HOME/tavlin (~/.local/state/tavlin when unset) on POSIX,
// %LOCALAPPDATA%\Tavlin on Windows. Empty when there is none to name; the
// folder need not exist yet.
std::string UnsavedCopyFolder();

// This process's id, which makes its copy's name its own.
int64_t CurrentProcessId();

// A lock file held by one process: taken while no other process holds it,
// and let go when the process ends, however it ends.
class CopyLock {
public:
    CopyLock() = default;
    CopyLock(const CopyLock&) = delete;
    CopyLock& operator=(const CopyLock&) = delete;
    CopyLock(CopyLock&& other) noexcept
        : m_handle(std::exchange(other.m_handle, kNone)), m_path(std::move(other.m_path))
    {
    }
    CopyLock& operator=(CopyLock&& other) noexcept
    {
        if (this != &other) {
            Release();
            m_handle = std::exchange(other.m_handle, kNone);
            m_path = std::move(other.m_path);
        }
        return *this;
    }
    // Let go, and the lock file is removed.
    ~CopyLock() { Release(); }

    // Takes the lock file at `utf8Path`, making it when it is missing.
    // Returns false while another process holds it, or when it cannot be
    // made.
    bool Take(const std::string& utf8Path);
    bool IsHeld() const { return m_handle != kNone; }
    // Removes the lock file and lets go of it.
    void Release();

private:
    static constexpr intptr_t kNone = -1;
    intptr_t m_handle = kNone;
    std::string m_path;
};
