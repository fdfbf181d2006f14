// Replacing a file safely, on real files in a scratch folder: what the new
// file looks like, what is kept of the old one, and that every failure leaves
// the old file as it was with nothing beside it.
#include "file/safe_file_write.h"
#include "file/safe_file_write_posix.h"

#include <algorithm>
#include <functional>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/file_size_limit.h"
#include "tests/support/file_bytes.h"

namespace {

const std::string kOld = "the program the user had\r\n";
const std::string kNew = "the program the user saved, longer than the old one\r\n";

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

struct stat StatOf(const std::string& path)
{
    struct stat status {};
    EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
    return status;
}

bool RunningAsRoot()
{
    return geteuid() == 0;
}

// The user the write runs as in the tests of what an ordinary user may not
// do: the test's own user, or when the tests run as root, "nobody".
constexpr uid_t kUnprivilegedId = 65534;

// Runs `write` as an ordinary user, to whom `owned` (the test's files)
// belongs: as root in a child process that gives up root first, since root
// may open any folder and write any file with a write permission bit.
// Returns what `write` returned.
bool WriteAsOrdinaryUser(const std::vector<std::string>& owned, const std::function<bool()>& write)
{
    if (geteuid() != 0)
        return write();
    for (const std::string& path : owned)
        EXPECT_EQ(lchown(path.c_str(), kUnprivilegedId, kUnprivilegedId), 0) << path;
    const pid_t child = fork();
    if (child == 0) {
        const bool dropped = setgroups(0, nullptr) == 0 && setgid(kUnprivilegedId) == 0 &&
                             setuid(kUnprivilegedId) == 0 && geteuid() == kUnprivilegedId;
        _exit(!dropped ? 2 : write() ? 0 : 1);
    }
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 2) << "could not give up root";
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The file name an open file descriptor stands for.
std::string NameOf(int fd)
{
    std::error_code error;
    const auto path = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), error);
    return path.filename().string();
}

// Sets or clears a file's immutable flag (root only, and only on file systems
// that have it); an immutable file cannot be replaced, even by root.
bool SetImmutable(const std::string& path, bool immutable)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    close(fd);
    return done;
}

class SafeFileWriteTest : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/tavlin-safe-write-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
    }

    void TearDown() override
    {
        ReplaceBeforeReplaceHook(nullptr);
        ReplaceDurableWriteCalls(SystemDurableWriteCalls());
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    std::string PathOf(const std::string& name) const { return m_folder + "/" + name; }

    std::vector<std::string> FilesIn(const std::string& folder) const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> Files() const { return FilesIn(m_folder); }

    std::string m_folder;
};

}  // namespace

TEST_F(SafeFileWriteTest, ANewFileIsCompleteInATemporaryFileBeforeItGetsItsName)
{
    const std::string path = PathOf("week.tvl");
    std::string seenTemporary;
    ReplaceBeforeReplaceHook([&](const std::string& temporary) {
        seenTemporary = temporary;
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_EQ(ReadBytes(temporary), kNew);
    });

    ASSERT_TRUE(WriteFileSafely(path, kNew));
    EXPECT_EQ(std::filesystem::path(seenTemporary).parent_path(), m_folder);
    EXPECT_EQ(ReadBytes(path), kNew);
    EXPECT_EQ(Files(), std::vector<std::string>{"week.tvl"});

    // As open(2) would have made it.
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(StatOf(path).st_mode & 07777u, 0666u & ~mask);
}

TEST_F(SafeFileWriteTest, AnExistingFileIsReplacedKeepingItsPermissionBits)
{
    // The setgid and sticky bits too: a shared folder's files may carry them.
    for (const mode_t mode : {0640u, 0600u, 0664u, 0200u, 02664u, 01644u}) {
        const std::string path = PathOf("week.tvl");
        WriteBytes(path, kOld);
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
        ASSERT_EQ(StatOf(path).st_mode & 07777, mode) << std::oct << mode << " not taken";

        ASSERT_TRUE(WriteFileSafely(path, kNew)) << std::oct << mode;
        EXPECT_EQ(StatOf(path).st_mode & 07777, mode) << std::oct << mode;
        chmod(path.c_str(), 0600);
        EXPECT_EQ(ReadBytes(path), kNew) << std::oct << mode;
        EXPECT_EQ(Files(), std::vector<std::string>{"week.tvl"});
    }
}

TEST_F(SafeFileWriteTest, AnExistingFileKeepsItsOwnerAndGroupWhenRunAsRoot)
{
    if (!RunningAsRoot())
        GTEST_SKIP() << "only root may give a file to another user";
    const std::string path = PathOf("week.tvl");
    WriteBytes(path, kOld);
    ASSERT_EQ(chown(path.c_str(), 4321, 4322), 0);

    ASSERT_TRUE(WriteFileSafely(path, kNew));
    EXPECT_EQ(StatOf(path).st_uid, 4321u);
    EXPECT_EQ(StatOf(path).st_gid, 4322u);
    EXPECT_EQ(ReadBytes(path), kNew);
}

TEST_F(SafeFileWriteTest, ALinkStaysALinkAndTheFileItNamesGetsTheContent)
{
    std::filesystem::create_directory(PathOf("programs"));
    const std::string target = PathOf("programs/week.tvl");
    WriteBytes(target, kOld);
    // One link relative to its folder, one through another link.
    const std::string link = PathOf("week.tvl");
    const std::string linkToLink = PathOf("current.tvl");
    std::filesystem::create_symlink("programs/week.tvl", link);
    std::filesystem::create_symlink("week.tvl", linkToLink);
    std::string seenTemporary;
    ReplaceBeforeReplaceHook([&](const std::string& temporary) { seenTemporary = temporary; });

    for (const std::string& name : {link, linkToLink}) {
        ASSERT_TRUE(WriteFileSafely(name, kNew + name));
        EXPECT_TRUE(S_ISLNK(StatOf(link).st_mode));
        EXPECT_TRUE(S_ISLNK(StatOf(linkToLink).st_mode));
        EXPECT_EQ(std::filesystem::read_symlink(link), "programs/week.tvl");
        EXPECT_EQ(ReadBytes(target), kNew + name);
        // Written beside the file, so the rename stays on its file system.
        EXPECT_EQ(std::filesystem::path(seenTemporary).parent_path(), PathOf("programs"));
    }
    EXPECT_EQ(FilesIn(PathOf("programs")), std::vector<std::string>{"week.tvl"});
}

TEST_F(SafeFileWriteTest, AHardLinkedFileGetsANewInodeAndItsOtherNameKeepsTheOldContent)
{
    const std::string path = PathOf("week.tvl");
    WriteBytes(path, kOld);
    ASSERT_EQ(link(path.c_str(), PathOf("copy.tvl").c_str()), 0);

    ASSERT_TRUE(WriteFileSafely(path, kNew));
    EXPECT_EQ(ReadBytes(path), kNew);
    EXPECT_EQ(ReadBytes(PathOf("copy.tvl")), kOld);
}

TEST_F(SafeFileWriteTest, WhatCannotBeReplacedIsRefusedAndLeftAsItWas)
{
    struct Case {
        const char* name;
        std::function<std::string(const std::string& folder)> make;  // returns the path
    };
    const std::vector<Case> cases = {
        {"a file without write permission bits (refused even to root)",
         [](const std::string& folder) {
             const std::string path = folder + "/read-only.tvl";
             WriteBytes(path, kOld);
             chmod(path.c_str(), 0444);
             return path;
         }},
        {"a folder", [](const std::string& folder) {
             std::filesystem::create_directory(folder + "/folder.tvl");
             return folder + "/folder.tvl";
         }},
        {"a dangling link", [](const std::string& folder) {
             std::filesystem::create_symlink("nowhere.tvl", folder + "/dangling.tvl");
             return folder + "/dangling.tvl";
         }},
        {"a file in a folder that does not exist",
         [](const std::string& folder) { return folder + "/missing/week.tvl"; }},
        {"a file under a path that is not a folder", [](const std::string& folder) {
             WriteBytes(folder + "/plain", kOld);
             return folder + "/plain/week.tvl";
         }},
        {"an empty path", [](const std::string&) { return std::string(); }},
    };
    for (const Case& c : cases) {
        const std::string path = c.make(m_folder);
        const std::vector<std::string> before = Files();
        EXPECT_FALSE(WriteFileSafely(path, kNew)) << c.name;
        EXPECT_EQ(Files(), before) << c.name;
    }
    EXPECT_EQ(ReadBytes(PathOf("read-only.tvl")), kOld);
    EXPECT_EQ(StatOf(PathOf("read-only.tvl")).st_mode & 07777, 0444u);
    EXPECT_EQ(ReadBytes(PathOf("plain")), kOld);
}

TEST_F(SafeFileWriteTest, AFileTheUserMayNotWriteIsRefused)
{
    // Others may write it, its owner may not: refused for the user, not for
    // a file without any write permission bit.
    const std::string path = PathOf("others.tvl");
    WriteBytes(path, kOld);
    ASSERT_EQ(chmod(path.c_str(), 0046), 0);
    EXPECT_FALSE(WriteAsOrdinaryUser({m_folder, path}, [&] { return WriteFileSafely(path, kNew); }));
    chmod(path.c_str(), 0644);
    EXPECT_EQ(ReadBytes(path), kOld);
    EXPECT_EQ(Files(), std::vector<std::string>{"others.tvl"});
}

// A drop box: the user may create and rename files in the folder, but not
// list or open it, so the folder cannot be flushed after the rename.
TEST_F(SafeFileWriteTest, ASaveIntoAFolderTheUserMayWriteButNotListSucceeds)
{
    const std::string box = PathOf("box");
    std::filesystem::create_directory(box);
    const std::string path = box + "/week.tvl";
    WriteBytes(path, kOld);
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    ASSERT_EQ(chmod(box.c_str(), 0300), 0);

    EXPECT_TRUE(WriteAsOrdinaryUser({m_folder, box, path}, [&] { return WriteFileSafely(path, kNew); }));
    chmod(box.c_str(), 0700);
    EXPECT_EQ(ReadBytes(path), kNew);
    EXPECT_EQ(FilesIn(box), std::vector<std::string>{"week.tvl"});
}

TEST_F(SafeFileWriteTest, TheContentIsFlushedBeforeTheRenameAndTheFolderAfterIt)
{
    const std::string path = PathOf("week.tvl");
    WriteBytes(path, kOld);
    const DurableWriteCalls system = SystemDurableWriteCalls();
    std::vector<std::string> calls;
    ReplaceDurableWriteCalls({
        [&](int fd) {
            calls.push_back("flush " + NameOf(fd));
            return system.flush(fd);
        },
        [&](int folder, const char* from, const char* to) {
            calls.push_back("rename " + std::string(from) + " " + to + " in " + NameOf(folder));
            return system.rename(folder, from, to);
        },
        system.openFolder,
    });

    ASSERT_TRUE(WriteFileSafely(path, kNew));
    ASSERT_EQ(calls.size(), 3u);
    // The temporary file is flushed before it has a name, where the file
    // system makes it without one.
    const std::string rename = "rename .tavlin-save-";
    ASSERT_EQ(calls[1].rfind(rename, 0), 0u) << calls[1];
    const std::string temporary = calls[1].substr(std::string("rename ").size(), 19);
    EXPECT_TRUE(calls[0] == "flush " + temporary || calls[0].rfind("flush #", 0) == 0) << calls[0];
    const std::string folder = std::filesystem::path(m_folder).filename().string();
    EXPECT_EQ(calls[1], "rename " + temporary + " week.tvl in " + folder);
    EXPECT_EQ(calls[2], "flush " + folder);
    EXPECT_EQ(ReadBytes(path), kNew);
}

// After the rename the file is saved, whatever the folder's flush says,
// except that the disk failed.
TEST_F(SafeFileWriteTest, AFolderThatCannotBeFlushedIsNoFailureButADiskErrorIs)
{
    struct Case {
        const char* name;
        int openError;   // the folder's open fails with it, when not 0
        int flushError;  // else its flush fails with it, when not 0
        bool saved;
    };
    const std::vector<Case> cases = {
        {"folder may not be opened", EACCES, 0, true},
        {"folder open not permitted", EPERM, 0, true},
        {"file system cannot flush a folder", 0, EINVAL, true},
        {"flush not supported", 0, ENOTSUP, true},
        {"disk error while flushing the folder", 0, EIO, false},
    };
    const DurableWriteCalls system = SystemDurableWriteCalls();
    for (const Case& c : cases) {
        const std::string path = PathOf("week.tvl");
        WriteBytes(path, kOld);
        int folderFd = -1;
        ReplaceDurableWriteCalls({
            [&](int fd) {
                if (fd == folderFd && c.flushError) {
                    errno = c.flushError;
                    return -1;
                }
                return system.flush(fd);
            },
            system.rename,
            [&](int folder) {
                if (c.openError) {
                    errno = c.openError;
                    return -1;
                }
                return folderFd = system.openFolder(folder);
            },
        });
        EXPECT_EQ(WriteFileSafely(path, kNew), c.saved) << c.name;
        EXPECT_EQ(ReadBytes(path), kNew) << c.name;
        EXPECT_EQ(Files(), std::vector<std::string>{"week.tvl"}) << c.name;
    }
}

TEST_F(SafeFileWriteTest, AFailedWriteLeavesTheOldFileAndNoTemporaryFile)
{
    const std::string path = PathOf("week.tvl");
    WriteBytes(path, kOld);
    {
        FileSizeLimit limit(kNew.size() - 5);
        EXPECT_FALSE(WriteFileSafely(path, kNew));
    }
    EXPECT_EQ(ReadBytes(path), kOld);
    EXPECT_EQ(Files(), std::vector<std::string>{"week.tvl"});
}

TEST_F(SafeFileWriteTest, AFailedRenameLeavesTheOldFileAndNoTemporaryFile)
{
    const std::string path = PathOf("week.tvl");
    WriteBytes(path, kOld);
    if (!SetImmutable(path, true))
        GTEST_SKIP() << "needs root and a file system with an immutable flag";
    ASSERT_TRUE(SetImmutable(path, false));

    // The rename is refused only once the temporary file is complete.
    bool madeImmutable = false;
    ReplaceBeforeReplaceHook(
        [&](const std::string&) { madeImmutable = SetImmutable(path, true); });
    const bool written = WriteFileSafely(path, kNew);
    SetImmutable(path, false);

    ASSERT_TRUE(madeImmutable);
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadBytes(path), kOld);
    EXPECT_EQ(Files(), std::vector<std::string>{"week.tvl"});
}

// The temporary file is named relative to the folder: a target whose path
// leaves no room for a longer name beside it is saved all the same.
TEST_F(SafeFileWriteTest, APathOfTheLongestLengthIsSaved)
{
    std::string folder = m_folder;
    const std::string name = "week.tvl";
    // Folders of 200 characters down to a path of 4,086 characters.
    while (folder.size() + 1 + 200 + 1 + name.size() < 4086)
        folder += "/" + std::string(200, 'f');
    folder += "/" + std::string(4086 - folder.size() - 2 - name.size(), 'g');
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/" + name;
    ASSERT_EQ(path.size(), 4086u);
    WriteBytes(path, kOld);
    ASSERT_EQ(ReadBytes(path), kOld);

    ASSERT_TRUE(WriteFileSafely(path, kNew));
    EXPECT_EQ(ReadBytes(path), kNew);
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{name});
}

// Where the file system makes files without a name, the new content has
// none while it is written and flushed: a kill then leaves nothing behind.
TEST_F(SafeFileWriteTest, TheTemporaryFileHasNoNameWhileItIsWritten)
{
    const int probe = open(m_folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (probe < 0)
        GTEST_SKIP() << "the file system of " << m_folder << " has no O_TMPFILE";
    close(probe);
    const std::string path = PathOf("week.tvl");
    WriteBytes(path, kOld);
    const DurableWriteCalls system = SystemDurableWriteCalls();
    std::vector<std::vector<std::string>> seen;
    ReplaceDurableWriteCalls({
        [&](int fd) {
            seen.push_back(Files());
            return system.flush(fd);
        },
        system.rename,
        system.openFolder,
    });
    ASSERT_TRUE(WriteFileSafely(path, kNew));
    ASSERT_EQ(seen.size(), 2u);  // the temporary file, then the folder
    EXPECT_EQ(seen[0], std::vector<std::string>{"week.tvl"});
    EXPECT_EQ(ReadBytes(path), kNew);
}

// What a save that was killed, or lost its power, left behind: those of the
// save's own name pattern, this user's and untouched for a day, go with the
// next save in that folder; anything else stays.
TEST_F(SafeFileWriteTest, TheNextSaveRemovesOldTemporaryFilesOfItsOwn)
{
    struct Leftover {
        const char* name;
        bool old;
        bool removed;
    };
    const Leftover leftovers[] = {
        {".tavlin-save-a1B2c3", true, true},
        {".tavlin-save-Zz9Yy8", false, false},  // a save running now
        {".tavlin-save-a1B2c", true, false},     // not the pattern
        {".tavlin-save-a1B2c3d", true, false},
        {".tavlin-save-a1-2c3", true, false},
        {"notes.tavlin-save-a1B2c3", true, false},
    };
    for (const Leftover& leftover : leftovers) {
        const std::string path = PathOf(leftover.name);
        WriteBytes(path, kOld);
        if (leftover.old) {
            const struct timespec times[2] = {{time(nullptr) - 25 * 60 * 60, 0},
                                              {time(nullptr) - 25 * 60 * 60, 0}};
            ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        }
    }
    // Of the pattern and old, but a folder: not a file a save made.
    std::filesystem::create_directory(PathOf(".tavlin-save-Dir123"));

    ASSERT_TRUE(WriteFileSafely(PathOf("week.tvl"), kNew));
    for (const Leftover& leftover : leftovers)
        EXPECT_EQ(std::filesystem::exists(PathOf(leftover.name)), !leftover.removed) << leftover.name;
    EXPECT_TRUE(std::filesystem::exists(PathOf(".tavlin-save-Dir123")));
}
