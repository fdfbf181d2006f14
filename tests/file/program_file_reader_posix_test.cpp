// Tests of the program file reader on POSIX systems: what is not a regular
// file, how much of a large file it reads, and a read that fails part way.
#include "file/program_file_reader.h"
#include "file/regular_file_reader_posix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string kHeader = "<TavlinTimer version=\"100\" device=\"20637\">\r\n";

// What is not a regular file is refused before any read: a device that never
// ends, a FIFO nobody writes (whose opening alone would wait for a writer),
// a folder.
TEST(ProgramFileReader, RefusesWhatIsNotARegularFileAtOnce)
{
    char pattern[] = "/tmp/tavlin-reader-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    const std::string fifo = folder + "/fifo.tvl";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

    for (const std::string& path : {std::string("/dev/zero"), fifo, folder}) {
        Program program;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(ReadProgramFileAt(path, program)) << path;
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        std::cout << "refused " << path << " in " << took.count() << " ms\n";
        EXPECT_TRUE(program.empty());
    }
    std::filesystem::remove_all(folder);
}

// A FIFO that carries a whole program, as `tavlin <(cat week.tvl)` gives
// one, is refused all the same, and nothing of it is read: the program is
// still in the FIFO afterwards. (The test keeps a reading end open, so the
// bytes stay in the FIFO with no writer left and a read would end at them.)
TEST(ProgramFileReader, RefusesAFifoCarryingAProgramUnread)
{
    const std::string path = std::string(TAVLIN_FILE_FIXTURES) + "/three_triggers.tvl";
    std::ifstream file(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    Program whole;
    ASSERT_TRUE(ParseProgramFile(bytes, whole));
    ASSERT_FALSE(whole.empty());

    char pattern[] = "/tmp/tavlin-reader-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    const std::string fifo = folder + "/week.tvl";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int writer = open(fifo.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(write(writer, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    const int keeper = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(keeper, 0);
    close(writer);

    Program program;
    EXPECT_FALSE(ReadProgramFileAt(fifo, program));
    EXPECT_TRUE(program.empty());
    std::string left(bytes.size() + 1, '\0');
    const ssize_t count = read(keeper, left.data(), left.size());
    EXPECT_EQ(count, static_cast<ssize_t>(bytes.size())) << "bytes of the program left in the FIFO";
    close(keeper);
    std::filesystem::remove_all(folder);
}

// Bytes this process has read through read(2) and its kin so far, or -1.
long long BytesReadSoFar()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value) {
        if (key == "rchar:") {
            return value;
        }
    }
    return -1;
}

// A file several gigabytes long that is not a program file is refused after
// its first line, or after the line that is too long, without reading on.
TEST(ProgramFileReader, ReadsALargeForeignFileNoFurtherThanTheLineThatRejectsIt)
{
    if (BytesReadSoFar() < 0) {
        GTEST_SKIP() << "needs /proc/self/io to count the bytes read";
    }
    char pattern[] = "/tmp/tavlin-reader-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    std::mt19937 random(7);
    std::string noise(1 << 20, '\0');
    for (char& c : noise) {
        c = static_cast<char>(random());
    }
    struct Case {
        const char* name;
        std::string start;
    };
    const Case cases[] = {
        {"random bytes", noise},
        {"a header, then a line without end", kHeader + std::string(1 << 20, 'x')},
    };
    constexpr std::uintmax_t kSize = 4ull << 30;
    for (const Case& c : cases) {
        const std::string path = folder + "/large.tvl";
        std::ofstream(path, std::ios::binary) << c.start;
        // The rest of the file is a hole: large without taking disk space.
        std::filesystem::resize_file(path, kSize);

        Program program;
        // Reading the count is itself a read; it is taken out.
        const long long first = BytesReadSoFar();
        const long long countingItself = BytesReadSoFar() - first;
        const long long before = BytesReadSoFar();
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(ReadProgramFileAt(path, program)) << c.name;
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        const long long read = BytesReadSoFar() - before - countingItself;
        std::cout << "refused a 4 GiB file of " << c.name << " in " << took.count() << " ms after reading "
                  << read << " bytes\n";
        // A line of 255 characters, its line end and the header before it.
        EXPECT_LE(read, static_cast<long long>(kHeader.size() + 2 * 257)) << c.name;
    }
    std::filesystem::remove_all(folder);
}

}  // namespace

// A read that fails part way through a file rejects the whole file, even
// where the lines read so far would make a program of their own (a file
// may stop without its footer). The reads here end at line ends, so each
// failure comes where a cut file would still be accepted.
TEST(ProgramFileReader, AReadErrorInTheMiddleOfAFileRejectsIt)
{
    const std::string path = std::string(TAVLIN_FILE_FIXTURES) + "/three_triggers.tvl";
    std::ifstream file(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    Program whole;
    ASSERT_TRUE(ParseProgramFile(bytes, whole));
    const size_t lineCount = static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
    ASSERT_GT(lineCount, 5u);

    // Serves the file a line per read; the read after `good` reads fails with
    // EIO, and every other read is first interrupted once.
    struct LineReads {
        std::string bytes;
        size_t good;
        size_t offset = 0;
        size_t reads = 0;
        bool interrupted = false;
        ssize_t operator()(int, char* buffer, size_t size)
        {
            if (!interrupted && reads % 2 == 0) {
                interrupted = true;
                errno = EINTR;
                return -1;
            }
            interrupted = false;
            if (reads++ == good) {
                errno = EIO;
                return -1;
            }
            const size_t lineEnd = bytes.find('\n', offset);
            const size_t end = lineEnd == std::string::npos ? bytes.size() : lineEnd + 1;
            const size_t count = std::min(size, end - offset);
            std::copy_n(bytes.data() + offset, count, buffer);
            offset += count;
            return static_cast<ssize_t>(count);
        }
    };
    // The footer is the last line read: nothing after it is asked for.
    for (size_t good = 0; good < lineCount; ++good) {
        const FileReadCall previous = ReplaceFileReadCall(LineReads{bytes, good});
        Program program;
        EXPECT_FALSE(ReadProgramFileAt(path, program)) << "read failing after " << good << " lines";
        ReplaceFileReadCall(previous);
    }
    // Without a failure the same reads give the whole program.
    const FileReadCall previous = ReplaceFileReadCall(LineReads{bytes, SIZE_MAX});
    Program program;
    EXPECT_TRUE(ReadProgramFileAt(path, program));
    ReplaceFileReadCall(previous);
    EXPECT_EQ(program, whole);
}

// A program file that goes on and on (still being written, or a large file
// of valid lines) is refused once more of it than any opened program takes
// has been read, and not read on.
TEST(ProgramFileReader, StopsReadingAFileBeyondTheLimit)
{
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("tavlin-limit-" + std::to_string(getpid()) + ".tvl")).string();
    std::string bytes = "<TavlinTimer version=\"100\" device=\"20637\">\r\n"
                        "\t<Trigger output=\"0\" type=\"rtc\" days=\"254\" ms=\"1000\">\r\n";
    while (bytes.size() < 1'000'000)
        bytes += "\t\t<Interval state=\"1\" ms=\"5\"/>\r\n";
    std::ofstream(path, std::ios::binary) << bytes;

    size_t bytesRead = 0;
    const FileReadCall previous = ReplaceFileReadCall([&](int fd, char* buffer, std::size_t size) {
        const ssize_t count = read(fd, buffer, size);
        if (count > 0)
            bytesRead += static_cast<size_t>(count);
        return count;
    });
    struct Case {
        std::size_t mostBytes;
        bool accepted;
    };
    for (const Case& c : {Case{bytes.size() - 1, false}, Case{bytes.size(), true}, Case{1000, false}}) {
        bytesRead = 0;
        Program program;
        bool beyond = !c.accepted;
        EXPECT_EQ(ReadProgramFileAt(path, program, nullptr, c.mostBytes, beyond), c.accepted) << c.mostBytes;
        EXPECT_EQ(beyond, !c.accepted) << c.mostBytes;
        // At most one piece (a line's length) beyond the limit.
        EXPECT_LE(bytesRead, c.mostBytes + 257) << c.mostBytes;
    }
    ReplaceFileReadCall(previous);
    std::filesystem::remove(path);
}
