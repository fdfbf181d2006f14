// The state folder after the XDG base directories, and a lock file held with
// flock, which the system lets go of when the process ends.
#include "file/unsaved_copy_place.h"

#include <cstdlib>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

std::string UnsavedCopyFolder()
{
    const char* state = std::getenv("XDG_STATE_HOME");
    // A relative value is to be ignored, as the base directories say.
    if (state != nullptr && state[0] == '/')
        return std::string(state) + "/tavlin";
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/')
        return std::string();
    return std::string(home) + "/.local/state/tavlin";
}

int64_t CurrentProcessId()
{
    return getpid();
}

bool CopyLock::Take(const std::string& utf8Path)
{
    Release();
    const int fd = open(utf8Path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // The holder removes the file before it lets go: a lock taken on a file
    // that is no longer under its name was let go by a holder that is done.
    struct stat opened {}, named {};
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 || fstat(fd, &opened) != 0 ||
        stat(utf8Path.c_str(), &named) != 0 || opened.st_ino != named.st_ino ||
        opened.st_dev != named.st_dev) {
        close(fd);
        return false;
    }
    m_handle = fd;
    m_path = utf8Path;
    return true;
}

void CopyLock::Release()
{
    if (m_handle == kNone)
        return;
    unlink(m_path.c_str());
    close(static_cast<int>(std::exchange(m_handle, kNone)));
    m_path.clear();
}
