// Tests of the device image: known images byte for byte, the edges of each
// field, lengths that wrap, and a decoder run over many random programs.
#include "programmer/device_image.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// EncodeDeviceImage appends to its buffer, so an empty one is needed for offsets in the result to
// count from the first byte of the image.
Bytes Encode(const Program& program)
{
    Bytes image;
    EncodeDeviceImage(program, image);
    return image;
}

// Nothing is checked or rounded here, so tests can hand the encoder values that do not fit their
// fields.
ProgramTrigger Trigger(uint32_t startMs, uint8_t days, std::vector<ProgramInterval> intervals)
{
    ProgramTrigger trigger;
    trigger.startMs = startMs;
    trigger.days = days;
    trigger.intervals = std::move(intervals);
    return trigger;
}

// Gives milliseconds since midnight. Clock(18, 12, 16) is 65,536,000, the first whole second that
// needs a 17th bit.
constexpr uint32_t Clock(uint32_t h, uint32_t m, uint32_t s, uint32_t ms = 0)
{
    return ((h * 60 + m) * 60 + s) * 1000 + ms;
}

// Adds the bytes from first up to but not including end and keeps the low eight bits. For the
// empty program the outer sum is 04 + 61 + 01 + 00 + 01 = 67 in hexadecimal.
uint8_t SumOf(const Bytes& bytes, std::size_t first, std::size_t end)
{
    unsigned sum = 0;
    for (std::size_t i = first; i < end; ++i)
        sum += bytes[i];
    return static_cast<uint8_t>(sum);
}

// Reads an image back the way the timer would: both frames and both
// checksums must hold and the records must fill the inner frame exactly.
// Counts of 256 or more intervals per trigger are not recoverable (the count
// byte wraps), so callers keep below that.
std::optional<Program> Decode(const Bytes& image)
{
    const std::size_t size = image.size();
    // Five leading bytes and two checksums are the least an image can have. The size must be
    // tested first, as the indexing and the subtractions below rely on it.
    if (size < 7 || image[0] != 0x57 || image[2] != 0x61 || image[4] != 0x00)
        return std::nullopt;
    // The outer length counts from byte 2 through the inner checksum, the inner one from byte 4 up
    // to that checksum. Both are compared modulo 256, so long images pass too.
    if (image[1] != static_cast<uint8_t>(size - 3) || image[3] != static_cast<uint8_t>(size - 6))
        return std::nullopt;
    // Each sum starts at its frame's length byte. The outer one also covers the inner checksum, so
    // an encoder has to write the inner one first.
    if (image[size - 2] != SumOf(image, 3, size - 2) || image[size - 1] != SumOf(image, 1, size - 1))
        return std::nullopt;

    Program program;
    std::size_t at = 5;
    const std::size_t end = size - 2;
    while (at < end) {
        if (end - at < 4)
            return std::nullopt;
        // The addition is done in int, so the cast is what turns 0xFF + 1 into 0, a trigger
        // without intervals, instead of 256.
        const std::size_t count = static_cast<uint8_t>(image[at] + 1);
        // The lowest bit of the days byte is bit 16 of the start second. Bytes 3F 04 28 give
        // 0x10428, or 66,600 s, which is 18:30, and leave 0x3E as the days.
        const uint32_t seconds = (uint32_t{image[at + 1] & 0x01u} << 16) |
                                 (uint32_t{image[at + 2]} << 8) | image[at + 3];
        ProgramTrigger trigger;
        trigger.startMs = seconds * 1000;
        trigger.days = image[at + 1] & 0xFE;
        at += 4;
        // Tested before the loop so that a count too large for the image cannot make it read into
        // the checksums or past the end.
        if (end - at < 2 * count)
            return std::nullopt;
        for (std::size_t i = 0; i < count; ++i, at += 2) {
            ProgramInterval interval;
            interval.on = (image[at] & 0x80) != 0;
            // The top bit is the state and the other 15 are seconds: 8E 10 is ON for 0x0E10, or
            // 3600 s.
            interval.durationMs = ((uint32_t{image[at] & 0x7Fu} << 8) | image[at + 1]) * 1000;
            trigger.intervals.push_back(interval);
        }
        program.push_back(trigger);
    }
    return program;
}

std::string Hex(const Bytes& bytes)
{
    std::string text;
    static const char digits[] = "0123456789ABCDEF";
    for (uint8_t byte : bytes) {
        if (!text.empty())
            text += ' ';
        text += digits[byte >> 4];
        text += digits[byte & 0x0F];
    }
    return text;
}

TEST(DeviceImage, KnownImagesByteForByte)
{
    // The expected bytes are written out by hand rather than computed, so a mistake shared by the
    // encoder and Decode would still show. In the last case 7:15:30.999 becomes 26,130 s, or
    // 0x6612, and 90.5 s becomes 0x5A.
    const struct {
        const char* name;
        Program program;
        const char* image;
    } cases[] = {
        {"empty program", {}, "57 04 61 01 00 01 67"},
        {"start past 65535 s, ON 1 h then OFF 30 s",
         {Trigger(Clock(18, 30, 0), 0x3E, {{true, 3'600'000}, {false, 30'000}})},
         "57 0C 61 09 00 01 3F 04 28 8E 10 00 1E 31 CF"},
        {"milliseconds dropped from start and duration",
         {Trigger(Clock(7, 15, 30, 999), 0x82, {{true, 90'500}})},
         "57 0A 61 07 00 00 82 66 12 80 5A DB 21"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Hex(Encode(c.program)), c.image) << c.name;
}

TEST(DeviceImage, StartSecondsSpreadOverDaysAndTwoBytes)
{
    // Bit 16 of the start second shares the days byte with the weekdays.
    const struct {
        // 18:12:15.999 is second 65,535 and fills both low bytes. One second later they return to
        // zero and the carry turns days FE into FF.
        uint32_t startMs;
        uint8_t days;
        const char* record;
    } cases[] = {
        {0, 0xFE, "FE 00 00"},
        {Clock(18, 12, 15, 999), 0xFE, "FE FF FF"},
        {Clock(18, 12, 16), 0xFE, "FF 00 00"},
        {Clock(18, 12, 16), 0x00, "01 00 00"},
        {Clock(18, 12, 16), 0x82, "83 00 00"},
        {kLatestStartMs, 0x02, "03 51 7F"},
    };
    for (const auto& c : cases) {
        const Bytes image = Encode({Trigger(c.startMs, c.days, {{true, 1000}})});
        // Seven bytes of framing, four for the trigger and two for its interval. The start record
        // follows the count byte, at offsets 6 to 8.
        ASSERT_EQ(image.size(), 13u);
        EXPECT_EQ(Hex(Bytes(image.begin() + 6, image.begin() + 9)), c.record)
            << "start " << c.startMs << " ms, days " << int{c.days};
    }
}

TEST(DeviceImage, IntervalRecordsCarryStateAndFifteenBitsOfSeconds)
{
    const struct {
        // Seconds are taken modulo 32,768. The largest value, 0xFFFFFFFF ms, is 4,294,967 s, which
        // leaves 2359, or 0x0937.
        ProgramInterval interval;
        const char* record;
    } cases[] = {
        {{false, 0}, "00 00"},
        {{true, 0}, "80 00"},
        {{true, 999}, "80 00"},
        {{false, 256'000}, "01 00"},
        {{true, kLongestIntervalMs}, "FF FF"},
        {{false, kLongestIntervalMs}, "7F FF"},
        // Too long for the field: the high bits go, the state bit stays.
        {{true, 32'768'000}, "80 00"},
        {{false, 65'535'000}, "7F FF"},
        {{false, 0xFFFFFFFF}, "09 37"},
    };
    for (const auto& c : cases) {
        const Bytes image = Encode({Trigger(0, 0xFE, {c.interval})});
        ASSERT_EQ(image.size(), 13u);
        EXPECT_EQ(Hex(Bytes(image.begin() + 9, image.begin() + 11)), c.record)
            << (c.interval.on ? "ON " : "OFF ") << c.interval.durationMs << " ms";
    }
}

TEST(DeviceImage, CountByteIsIntervalsLessOneWrapped)
{
    // 256 intervals give the same byte as none, and 257 the same as one, so beyond 255 the byte
    // alone no longer tells the count.
    const struct {
        std::size_t intervals;
        uint8_t countByte;
    } cases[] = {{0, 0xFF}, {1, 0x00}, {2, 0x01}, {58, 0x39}, {256, 0xFF}, {257, 0x00}};
    for (const auto& c : cases) {
        const Bytes image = Encode({Trigger(0, 0xFE, std::vector<ProgramInterval>(c.intervals))});
        ASSERT_EQ(image.size(), DeviceImageLength(1, c.intervals));
        EXPECT_EQ(image[5], c.countByte) << c.intervals << " intervals";
    }
}

TEST(DeviceImage, TwentyTriggersFillTheDeviceAndOneMoreIntervalOverflows)
{
    Program program;
    // Each trigger with one interval takes six bytes, so twenty of them and the seven framing
    // bytes make 127.
    for (uint32_t i = 0; i < 20; ++i)
        program.push_back(Trigger(i * 60'000, 0xFE, {{true, 1000}}));
    const Bytes full = Encode(program);
    EXPECT_EQ(full.size(), kDeviceMemorySize);
    EXPECT_EQ(Decode(full), program);

    // The encoder does not stop at the device's memory size: it writes the two extra bytes and the
    // image still decodes. Refusing such a program is left to the caller.
    program.back().intervals.push_back({false, 2000});
    const Bytes over = Encode(program);
    EXPECT_EQ(over.size(), 129u);
    EXPECT_EQ(Decode(over), program);
}

TEST(DeviceImage, TriggersKeepTheirGivenOrder)
{
    // Equal start times and a later trigger placed first: the encoder does
    // not sort.
    const Program program = {
        Trigger(Clock(9, 0, 0), 0x04, {{true, 1000}}),
        Trigger(Clock(9, 0, 0), 0x08, {{false, 2000}}),
        Trigger(Clock(8, 0, 0), 0x10, {{true, 3000}}),
    };
    // Cuts off the five leading bytes and the two checksums, leaving only the trigger records.
    const Bytes image = Encode(program);
    EXPECT_EQ(Hex(Bytes(image.begin() + 5, image.end() - 2)),
              "00 04 7E 90 80 01 "
              "00 08 7E 90 00 02 "
              "00 10 70 80 80 03");
}

TEST(DeviceImage, LongImagesWrapLengthsAndChecksums)
{
    // The sizes are 253, 259, 261 and 611 bytes. The first fits both length bytes, the second
    // wraps the outer one to 0, the third brings the inner one to 255, and the last wraps both.
    // Decode is not used, since it cannot recover 300 intervals.
    for (std::size_t intervals : {121u, 124u, 125u, 300u}) {
        Program program = {Trigger(Clock(23, 59, 59), 0xFE, {})};
        for (std::size_t i = 0; i < intervals; ++i)
            program[0].intervals.push_back({i % 2 == 0, static_cast<uint32_t>(i * 97'000)});
        const Bytes image = Encode(program);
        const std::size_t size = image.size();
        ASSERT_EQ(size, DeviceImageLength(1, intervals));
        EXPECT_EQ(image[1], static_cast<uint8_t>(size - 3)) << intervals << " intervals";
        EXPECT_EQ(image[3], static_cast<uint8_t>(size - 6)) << intervals << " intervals";
        EXPECT_EQ(image[size - 2], SumOf(image, 3, size - 2)) << intervals << " intervals";
        EXPECT_EQ(image[size - 1], SumOf(image, 1, size - 1)) << intervals << " intervals";
    }
}

TEST(DeviceImage, AppendsAfterWhatTheBufferHolds)
{
    const Program program = {Trigger(Clock(7, 15, 30), 0x82, {{true, 90'000}})};
    // Bytes already in the buffer must enter neither the lengths nor the checksums, so the
    // appended part has to equal an image encoded alone.
    Bytes image = {0xAA, 0xBB};
    EncodeDeviceImage(program, image);
    const Bytes alone = Encode(program);
    ASSERT_EQ(image.size(), 2 + alone.size());
    EXPECT_EQ(Bytes(image.begin(), image.begin() + 2), (Bytes{0xAA, 0xBB}));
    EXPECT_EQ(Bytes(image.begin() + 2, image.end()), alone);
}

TEST(DeviceImage, RandomProgramsDecodeBackToWholeSeconds)
{
    // The fixed seed repeats the same programs in each run, so a failing round can be reproduced.
    std::mt19937 generator(20240517);
    // Edges of the fields turn up more often than a uniform draw would give.
    const uint32_t startEdges[] = {0, 999, 65'535'999, 65'536'000, kLatestStartMs};
    const uint32_t durationEdges[] = {0, 999, 255'999, 256'000, kLongestIntervalMs};
    // About one draw in eight comes from the edge list, which must hold five values to match the
    // parameter type. The limit itself can be drawn.
    auto pick = [&](uint32_t limit, const uint32_t (&edges)[5]) {
        if (generator() % 8 == 0)
            return edges[generator() % 5];
        return std::uniform_int_distribution<uint32_t>(0, limit)(generator);
    };

    for (int round = 0; round < 3000; ++round) {
        Program program(generator() % 9);
        for (ProgramTrigger& trigger : program) {
            trigger.startMs = pick(kLatestStartMs, startEdges);
            // Bit 0 is cleared because the image uses it for the start second, and Decode would
            // not give it back as a day.
            trigger.days = static_cast<uint8_t>(generator() & 0xFE);
            // Mostly small, now and then long enough to wrap the frame lengths.
            const std::size_t count = generator() % 16 == 0 ? generator() % 256 : generator() % 6;
            // The count stays at 255 or below, the most that Decode can recover from the count
            // byte.
            for (std::size_t i = 0; i < count; ++i)
                trigger.intervals.push_back({generator() % 2 == 1, pick(kLongestIntervalMs, durationEdges)});
        }

        const Bytes image = Encode(program);
        std::size_t intervals = 0;
        // The image holds whole seconds, so the comparison needs a copy rounded down: 90,500 ms is
        // expected back as 90,000.
        Program expected = program;
        for (ProgramTrigger& trigger : expected) {
            trigger.startMs -= trigger.startMs % 1000;
            for (ProgramInterval& interval : trigger.intervals)
                interval.durationMs -= interval.durationMs % 1000;
            intervals += trigger.intervals.size();
        }
        ASSERT_EQ(image.size(), DeviceImageLength(program.size(), intervals)) << "round " << round;
        const std::optional<Program> decoded = Decode(image);
        ASSERT_TRUE(decoded.has_value()) << "round " << round << ": " << Hex(image);
        ASSERT_EQ(*decoded, expected) << "round " << round << ": " << Hex(image);
    }
}

TEST(DeviceImage, RecordLimitsSitAtTheLastWholeSecondThatFits)
{
    // 32,767,999 ms still drops to 32,767 s, the largest 15-bit value. A start ends with the day
    // instead, at 86,399,999 ms, although its 17 bits could hold more.
    const struct {
        uint32_t ms;
        bool interval;
        bool start;
    } cases[] = {
        {0, true, true},
        {32'767'999, true, true},
        {32'768'000, false, true},
        {86'399'999, false, true},
        {86'400'000, false, false},
        {0xFFFFFFFF, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FitsIntervalRecord(c.ms), c.interval) << c.ms << " ms";
        EXPECT_EQ(FitsStartRecord(c.ms), c.start) << c.ms << " ms";
    }
}

}  // namespace
