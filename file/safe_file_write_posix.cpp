// Replacing a file's whole content through a flushed temporary file renamed
// over it, on plain POSIX calls.
#include "file/safe_file_write.h"
#include "file/safe_file_write_posix.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "file/file_descriptor_posix.h"

namespace {

BeforeReplaceHook& BeforeReplace()
{
    static BeforeReplaceHook hook;
    return hook;
}

DurableWriteCalls& Calls()
{
    static DurableWriteCalls calls = SystemDurableWriteCalls();
    return calls;
}

// The file a path names, with every symbolic link resolved; a path that does
// not exist yet is taken as it is. A dangling link has no file to name.
bool ResolveTarget(const std::string& path, std::string& target)
{
    struct stat link {};
    if (lstat(path.c_str(), &link) != 0) {
        if (errno != ENOENT)
            return false;
        target = path;
        return true;
    }
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved)
        return false;
    target = resolved;
    std::free(resolved);
    return true;
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// Creates a new file in `folder` under a name no other file has, readable by
// the user alone until it has the permissions it is to keep. The name does
// not grow with the target's, so a target whose name has the longest length
// allowed still gets a temporary file.
int CreateTemporaryIn(const std::string& folder, std::string& temporaryPath)
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device seed;
    std::minstd_rand random(seed());
    std::uniform_int_distribution<std::size_t> letter(0, sizeof kLetters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string suffix(6, 'x');
        for (char& c : suffix)
            c = kLetters[letter(random)];
        temporaryPath = folder + "/.tavlin-save-" + suffix;
        const int fd = open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool WriteAll(int fd, const std::string& bytes)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count = write(fd, bytes.data() + written, bytes.size() - written);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        written += static_cast<std::size_t>(count);
    }
    return true;
}

// The old file's owner and group are kept where the process may set them (a
// user may give a file to another of their groups, only root to another
// user); its permission bits always, after the owner, since a change of owner
// clears the set-user-ID bit.
bool TakeOverPermissions(int fd, const struct stat& old)
{
    if (fchown(fd, old.st_uid, old.st_gid) != 0)
        (void)fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    return fchmod(fd, old.st_mode & 07777) == 0;
}

// Makes the rename itself durable, where that can be done: a folder the
// user may write but not read (a drop box) cannot be opened, and some file
// systems cannot flush a folder; the rename is then as durable as the file
// system makes it. Only an input/output error says the disk lost it.
bool FlushFolder(const std::string& folder)
{
    FileDescriptor fd(Calls().openFolder(folder.c_str()));
    if (fd.Get() < 0)
        return true;
    return Calls().flush(fd.Get()) == 0 || errno != EIO;
}

// What open(2) would have given a new file: every read and write bit the
// user's umask lets through. The umask can only be read by setting it.
mode_t NewFilePermissions()
{
    const mode_t mask = umask(077);
    umask(mask);
    return 0666 & ~mask;
}

bool WriteTemporary(int fd, const std::string& bytes, const struct stat* old)
{
    if (!WriteAll(fd, bytes))
        return false;
    const bool permitted =
        old ? TakeOverPermissions(fd, *old) : fchmod(fd, NewFilePermissions()) == 0;
    return permitted && Calls().flush(fd) == 0;
}

}  // namespace

bool WriteFileSafely(const std::string& path, const std::string& bytes, std::string& keptAt)
{
    keptAt.clear();
    return WriteFileSafely(path, bytes);
}

bool WriteFileSafely(const std::string& path, const std::string& bytes)
{
    std::string target;
    if (path.empty() || !ResolveTarget(path, target))
        return false;

    struct stat old {};
    const bool exists = stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT)
        return false;
    if (exists) {
        // A file that says nobody writes it is the user's wish, even to root.
        if (!S_ISREG(old.st_mode) || (old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
            access(target.c_str(), W_OK) != 0)
            return false;
    }

    std::string temporaryPath;
    const std::string folder = FolderOf(target);
    FileDescriptor fd(CreateTemporaryIn(folder, temporaryPath));
    if (fd.Get() < 0)
        return false;
    const bool written = WriteTemporary(fd.Get(), bytes, exists ? &old : nullptr);
    if (!fd.Close() || !written) {
        unlink(temporaryPath.c_str());
        return false;
    }
    if (BeforeReplace())
        BeforeReplace()(temporaryPath);
    if (Calls().rename(temporaryPath.c_str(), target.c_str()) != 0) {
        unlink(temporaryPath.c_str());
        return false;
    }
    return FlushFolder(folder);
}

BeforeReplaceHook ReplaceBeforeReplaceHook(BeforeReplaceHook hook)
{
    return std::exchange(BeforeReplace(), std::move(hook));
}

DurableWriteCalls ReplaceDurableWriteCalls(DurableWriteCalls calls)
{
    return std::exchange(Calls(), std::move(calls));
}

DurableWriteCalls SystemDurableWriteCalls()
{
    return {
        [](int fd) { return fsync(fd); },
        [](const char* from, const char* to) { return rename(from, to); },
        [](const char* folder) { return open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC); },
    };
}
