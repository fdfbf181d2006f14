// A POSIX file descriptor owned by one scope.
#pragma once

#include <utility>

#include <unistd.h>

// Closed when it goes out of scope, unless closed before.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            close(m_fd);
    }

    int Get() const { return m_fd; }
    // Closes now, so that an error the close reports is seen.
    bool Close() { return close(std::exchange(m_fd, -1)) == 0; }

private:
    int m_fd;
};
