// Writes a program in the program file format (.tvl).
#include "file/program_file_writer.h"

#include <charconv>
#include <cstdint>

namespace {

void AppendNumber(std::string& out, uint32_t value)
{
    char digits[10];
    auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

}  // namespace

std::string FormatProgramFile(const Program& program)
{
    std::string out = "<TavlinTimer version=\"100\" device=\"20637\">\r\n";
    for (const ProgramTrigger& trigger : program) {
        // The editor has a single output; the file still names it.
        out += "\t<Trigger output=\"0\" type=\"rtc\" days=\"";
        AppendNumber(out, trigger.days);
        out += "\" ms=\"";
        AppendNumber(out, trigger.startMs);
        out += "\">\r\n";
        for (const ProgramInterval& interval : trigger.intervals) {
            out += "\t\t<Interval state=\"";
            out += interval.on ? '1' : '0';
            out += "\" ms=\"";
            AppendNumber(out, interval.durationMs);
            out += "\"/>\r\n";
        }
        out += "\t</Trigger>\r\n";
    }
    out += "</TavlinTimer>\r\n";
    return out;
}
