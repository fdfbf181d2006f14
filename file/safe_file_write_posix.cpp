// Replacing a file's whole content through a flushed temporary file renamed
// over it, on plain POSIX calls.
#include "file/safe_file_write.h"
#include "file/safe_file_write_posix.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <utility>

#include <dirent.h>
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

std::string NameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

constexpr char kTemporaryPrefix[] = ".tavlin-save-";
constexpr std::size_t kTemporaryPrefixLength = sizeof kTemporaryPrefix - 1;
constexpr std::size_t kSuffixLength = 6;
constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

std::string RandomTemporaryName()
{
    std::random_device seed;
    std::minstd_rand random(seed());
    std::uniform_int_distribution<std::size_t> letter(0, sizeof kLetters - 2);
    std::string name = kTemporaryPrefix;
    for (std::size_t i = 0; i < kSuffixLength; ++i)
        name += kLetters[letter(random)];
    return name;
}

bool IsTemporaryName(const char* name)
{
    const std::string_view text(name);
    if (text.size() != kTemporaryPrefixLength + kSuffixLength || text.compare(0, kTemporaryPrefixLength, kTemporaryPrefix) != 0)
        return false;
    return text.find_first_not_of(kLetters, kTemporaryPrefixLength) == std::string_view::npos;
}

// A temporary file in the folder, made relative to the folder's descriptor
// so that its path never has to fit in PATH_MAX. Where the file system has
// it, the file has no name at all until it is complete (O_TMPFILE): a kill
// before then leaves nothing behind. `named` tells whether it has one.
int CreateTemporaryIn(int folder, std::string& name, bool& named)
{
#ifdef O_TMPFILE
    const int unnamed = openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (unnamed >= 0) {
        named = false;
        name.clear();
        return unnamed;
    }
#endif
    named = true;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = RandomTemporaryName();
        const int fd = openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Gives a complete unnamed temporary file a name in the folder, just before
// it is renamed over the target. Through /proc, as linking a descriptor
// itself needs a privilege.
bool NameTemporary(int fd, int folder, std::string& name)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = RandomTemporaryName();
        if (linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return true;
#ifdef AT_EMPTY_PATH
        if (errno == ENOENT && linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH) == 0)
            return true;
#endif
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// Temporary files of an earlier save that was killed, or lost its power,
// before it could remove its own: those of our own name pattern, owned by
// this user and untouched for a day (no save takes that long), are removed.
// A folder that cannot be listed is left as it is.
void RemoveOldTemporaryFiles(int folder)
{
    const int listed = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0)
        return;
    DIR* entries = fdopendir(listed);
    if (!entries) {
        close(listed);
        return;
    }
    const time_t dayAgo = time(nullptr) - 24 * 60 * 60;
    while (const dirent* entry = readdir(entries)) {
        if (!IsTemporaryName(entry->d_name))
            continue;
        struct stat status {};
        if (fstatat(folder, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode) &&
            status.st_uid == geteuid() && status.st_mtime < dayAgo)
            unlinkat(folder, entry->d_name, 0);
    }
    closedir(entries);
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
bool FlushFolder(int folder)
{
    FileDescriptor fd(Calls().openFolder(folder));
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

    // Everything from here on is relative to the folder: the target's path
    // may be as long as the system allows, with no room for more.
    const std::string folderPath = FolderOf(target);
    const std::string targetName = NameOf(target);
    FileDescriptor folder(open(folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() < 0)
        return false;
    RemoveOldTemporaryFiles(folder.Get());

    std::string temporaryName;
    bool named = false;
    FileDescriptor fd(CreateTemporaryIn(folder.Get(), temporaryName, named));
    if (fd.Get() < 0)
        return false;
    bool complete = WriteTemporary(fd.Get(), bytes, exists ? &old : nullptr);
    if (complete && !named)
        named = complete = NameTemporary(fd.Get(), folder.Get(), temporaryName);
    if (!fd.Close() || !complete) {
        if (named)
            unlinkat(folder.Get(), temporaryName.c_str(), 0);
        return false;
    }
    if (BeforeReplace())
        BeforeReplace()(folderPath + "/" + temporaryName);
    if (Calls().rename(folder.Get(), temporaryName.c_str(), targetName.c_str()) != 0) {
        unlinkat(folder.Get(), temporaryName.c_str(), 0);
        return false;
    }
    return FlushFolder(folder.Get());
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
        [](int folder, const char* from, const char* to) { return renameat(folder, from, folder, to); },
        [](int folder) { return openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); },
    };
}
