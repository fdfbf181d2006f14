// Replacing a file safely, on real files in a scratch folder: what the new
// file looks like, what is kept of the old one, and that every failure leaves
// the old file as it was with nothing beside it.
#include "file/safe_file_write.h"

#include <algorithm>
#include <functional>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/file_size_limit.h"

namespace {

// Runs WriteFileSafely against real files and compares what is on disk before and after: bytes,
// mode, owner, links and the folder's listing. The fixture gives each test its own scratch folder,
// and the helpers read and write files without going through the code under test. A hook set with
// ReplaceBeforeReplaceHook receives the temporary file's path before that file takes the final
// name, so a test can look at that state or make the next step fail. Listings are compared after
// successes and failures, where a leftover temporary file would show up as an extra name.
const std::string kOld = "the program the user had\r\n";
const std::string kNew = "the program the user saved, longer than the old one\r\n";

// A file that is missing or unreadable gives an empty string rather than an error, so a comparison
// with kOld or kNew then fails.
std::string ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Truncates a file that is already there and keeps its mode. The stream is a temporary that closes
// at the end of the statement, so the bytes are in the file before the caller goes on.
void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Uses lstat, so a symbolic link is reported as itself and not as the file it leads to; the link
// test needs that for S_ISLNK.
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

// Sets or clears a file's immutable flag (root only, and only on file systems
// that have it); an immutable file cannot be replaced, even by root.
bool SetImmutable(const std::string& path, bool immutable)
{
    // Read-only is enough for the flag requests, and an immutable file could not be opened for
    // writing to clear the flag again.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // The current flags are read first, so that only the immutable bit changes and the others are
    // written back as they were.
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
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/tavlin-safe-write-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
    }

    void TearDown() override
    {
        // The hooks capture locals of a test body, which are gone by now; a hook left in place
        // could reach for them during a later test.
        ReplaceBeforeReplaceHook(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    std::string PathOf(const std::string& name) const { return m_folder + "/" + name; }

    // Not recursive: a subfolder is listed by its name only. The names are sorted because
    // directory_iterator promises no order.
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
    // Fails too if the hook never ran, as seenTemporary is then still empty.
    EXPECT_EQ(std::filesystem::path(seenTemporary).parent_path(), m_folder);
    EXPECT_EQ(ReadBytes(path), kNew);
    EXPECT_EQ(Files(), std::vector<std::string>{"week.tvl"});

    // As open(2) would have made it.
    const mode_t mask = umask(0);
    // The mask can only be read by setting another, so it is put back at once. With a mask of 022
    // the mode expected below is 0666 & ~022 = 0644.
    umask(mask);
    EXPECT_EQ(StatOf(path).st_mode & 07777u, 0666u & ~mask);
}

TEST_F(SafeFileWriteTest, AnExistingFileIsReplacedKeepingItsPermissionBits)
{
    // Under a umask of 022, a file merely created with 0664 would end up as 0644, so that mode
    // shows whether the bits are really carried over. 0200 may be written but not read.
    for (const mode_t mode : {0640u, 0600u, 0664u, 0200u}) {
        const std::string path = PathOf("week.tvl");
        WriteBytes(path, kOld);
        ASSERT_EQ(chmod(path.c_str(), mode), 0);

        ASSERT_TRUE(WriteFileSafely(path, kNew)) << std::oct << mode;
        EXPECT_EQ(StatOf(path).st_mode & 07777, mode) << std::oct << mode;
        // Makes the 0200 file readable for the check below, and leaves the file writable for the
        // next round's WriteBytes.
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
    // The two ids differ, so an owner and group that were swapped would show.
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
        // The name is appended so that each round expects different bytes; otherwise the second
        // round could pass on what the first left in the target.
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
    // Writing in place would change the bytes under both names, so the old content here shows that
    // the path now leads to another inode.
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
        // Taken after make, because the files of earlier cases stay in the shared folder and this
        // case may just have added its own.
        const std::vector<std::string> before = Files();
        EXPECT_FALSE(WriteFileSafely(path, kNew)) << c.name;
        EXPECT_EQ(Files(), before) << c.name;
    }
    // The loop compares names only, so the bytes and the mode of the files it made are checked
    // here.
    EXPECT_EQ(ReadBytes(PathOf("read-only.tvl")), kOld);
    EXPECT_EQ(StatOf(PathOf("read-only.tvl")).st_mode & 07777, 0444u);
    EXPECT_EQ(ReadBytes(PathOf("plain")), kOld);
}

TEST_F(SafeFileWriteTest, AFileTheUserMayNotWriteIsRefused)
{
    if (RunningAsRoot())
        GTEST_SKIP() << "root may write any file that has a write permission bit";
    const std::string path = PathOf("others.tvl");
    WriteBytes(path, kOld);
    // For the owner only the owner's bits count, so the read bits of group and others give this
    // user nothing.
    ASSERT_EQ(chmod(path.c_str(), 0044), 0);
    EXPECT_FALSE(WriteFileSafely(path, kNew));
    // Without an owner read bit ReadBytes would return an empty string, so the mode is opened up
    // before the content is compared.
    chmod(path.c_str(), 0644);
    EXPECT_EQ(ReadBytes(path), kOld);
    EXPECT_EQ(Files(), std::vector<std::string>{"others.tvl"});
}

TEST_F(SafeFileWriteTest, AFailedWriteLeavesTheOldFileAndNoTemporaryFile)
{
    const std::string path = PathOf("week.tvl");
    WriteBytes(path, kOld);
    {
        // kNew has 53 bytes, so the limit is 48: the new content cannot fit, while the 26 bytes of
        // kOld are well below it. The block ends the limit's scope before the checks.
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
    // A trial run: the flag is set and cleared once, to learn whether this user and file system
    // support it before the test relies on it.
    if (!SetImmutable(path, true))
        GTEST_SKIP() << "needs root and a file system with an immutable flag";
    ASSERT_TRUE(SetImmutable(path, false));

    // The rename is refused only once the temporary file is complete.
    bool madeImmutable = false;
    ReplaceBeforeReplaceHook(
        [&](const std::string&) { madeImmutable = SetImmutable(path, true); });
    // The result is kept and not asserted here, because the flag has to be cleared first: a fatal
    // failure would leave a file that TearDown cannot delete.
    const bool written = WriteFileSafely(path, kNew);
    SetImmutable(path, false);

    // Without this, a refusal for some other reason, or a hook that never ran, could pass for a
    // failed rename.
    ASSERT_TRUE(madeImmutable);
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadBytes(path), kOld);
    EXPECT_EQ(Files(), std::vector<std::string>{"week.tvl"});
}
