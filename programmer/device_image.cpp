// Builds the device image: an outer frame (0x57) around an inner frame (0x61)
// that holds one record per trigger, each followed by its interval records.
#include "programmer/device_image.h"

namespace {

constexpr uint8_t kOuterCommand = 0x57;
constexpr uint8_t kInnerCommand = 0x61;

// Lengths and checksums are single bytes in the frame; an image too long for
// them is still built so that its length can be shown, and simply wraps.
uint8_t LowByte(std::size_t value)
{
    return static_cast<uint8_t>(value & 0xFF);
}

uint8_t Checksum(const std::vector<uint8_t>& bytes, std::size_t first, std::size_t end)
{
    unsigned sum = 0;
    for (std::size_t i = first; i < end; ++i)
        sum += bytes[i];
    return LowByte(sum);
}

void AppendTrigger(const ProgramTrigger& trigger, std::vector<uint8_t>& image)
{
    // The count byte holds n - 1, so the timer reads one interval as 0x00; a
    // trigger without intervals (refused before sending) comes out as 0xFF.
    image.push_back(LowByte(trigger.intervals.size() - 1));

    // Seconds since midnight need 17 bits; the seventeenth rides in bit 0 of
    // the days byte, which no weekday uses.
    static_assert((kEveryDay & 0x01) == 0, "bit 0 of the days byte belongs to no day");
    const uint32_t seconds = trigger.startMs / kMsPerSecond;
    image.push_back(static_cast<uint8_t>(trigger.days | ((seconds >> 16) & 0x01)));
    image.push_back(LowByte(seconds >> 8));
    image.push_back(LowByte(seconds));

    for (const ProgramInterval& interval : trigger.intervals) {
        // Only 15 bits of seconds: a longer duration loses its high bits but
        // never touches the state bit.
        const uint32_t duration = interval.durationMs / kMsPerSecond;
        const uint8_t state = interval.on ? 0x80 : 0x00;
        image.push_back(static_cast<uint8_t>(state | ((duration >> 8) & 0x7F)));
        image.push_back(LowByte(duration));
    }
}

}  // namespace

void EncodeDeviceImage(const Program& program, std::vector<uint8_t>& image)
{
    const std::size_t base = image.size();
    const std::size_t outerLength = base + 1;
    const std::size_t innerLength = base + 3;

    image.push_back(kOuterCommand);
    image.push_back(0);
    image.push_back(kInnerCommand);
    image.push_back(0);
    image.push_back(0);

    for (const ProgramTrigger& trigger : program)
        AppendTrigger(trigger, image);

    // Each length counts the bytes between it and its checksum; each checksum
    // covers its length byte and that payload, but not its command byte.
    image[innerLength] = LowByte(image.size() - innerLength - 1);
    image.push_back(Checksum(image, innerLength, image.size()));

    image[outerLength] = LowByte(image.size() - outerLength - 1);
    image.push_back(Checksum(image, outerLength, image.size()));
}
