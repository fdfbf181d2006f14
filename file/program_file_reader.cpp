// Reads program files (.tvl) into a program.
//
// The reader is a line matcher, not an XML parser: each line is matched
// against a fixed pattern with the matching rules of C's scanf, because files
// edited by hand rely on how loosely those rules match (missing or extra white
// space, signs, trailing text), and every such file that opens must go on
// opening. Unlike scanf it never cuts or wraps a number that does not fit, and
// it rejects an over-long line instead of taking the file as ending there.
#include "file/program_file_reader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

#include "file/regular_file_reader.h"
#include "text/classic_text.h"

namespace {

constexpr std::size_t kMaxLineLength = 255;  // line end excluded
constexpr uint32_t kFormatVersion = 100;

// In a pattern, "%hu" converts a 16-bit number and "%u" a 32-bit one; a
// white-space character matches any run of white space, including none.
// Matching stops at the last number, so whatever follows it in a line (the
// header's device code, closing quotes and brackets) is never examined.
constexpr std::string_view kHeaderPattern = "<TavlinTimer version=\"%u";
constexpr std::string_view kTriggerPattern =
    "\t<Trigger output=\"%hu\" type=\"rtc\" days=\"%hu\" ms=\"%u";
constexpr std::string_view kIntervalPattern = "\t\t<Interval state=\"%hu\" ms=\"%u";

// The end tags, unlike the other lines, are compared as whole lines.
constexpr std::string_view kFooter = "</TavlinTimer>";
constexpr std::string_view kTriggerEnd = "\t</Trigger>";

// kCutLine: the file ends inside a line, one that has no line end and stops
// before the `>` that closes every line the writer makes.
enum class LineResult { kLine, kEndOfFile, kTooLong, kCutLine, kReadError };

// Splits the file into lines at LF, taking the file piece by piece, so that
// no more of it is read than the lines asked for, and no line further than
// one character past the longest a line may be. The last line needs no line
// end if it is whole, and a CR at the end of a line belongs to its line end
// (also when a file was cut between CR and LF); any other CR is part of the
// line.
class LineSource {
public:
    explicit LineSource(FilePieceReader read) : m_read(std::move(read)) {}

    LineResult Next(std::string& line)
    {
        line.clear();
        bool any = false;
        bool ended = false;
        for (;;) {
            if (m_rest.empty()) {
                if (!m_read(m_rest)) {
                    return LineResult::kReadError;
                }
                if (m_rest.empty()) {
                    break;
                }
            }
            any = true;
            // Never more than a line, its CR and one character that makes
            // it too long.
            const std::size_t room = kMaxLineLength + 2 - line.size();
            const std::size_t end = m_rest.substr(0, room).find('\n');
            if (end != std::string_view::npos) {
                line.append(m_rest.substr(0, end));
                m_rest.remove_prefix(end + 1);
                ended = true;
                break;
            }
            const std::size_t taken = std::min(room, m_rest.size());
            line.append(m_rest.substr(0, taken));
            m_rest.remove_prefix(taken);
            if (line.size() == kMaxLineLength + 2) {
                return LineResult::kTooLong;
            }
        }
        if (!any) {
            return LineResult::kEndOfFile;
        }
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.size() > kMaxLineLength) {
            return LineResult::kTooLong;
        }
        // A file cut in the middle of a number would otherwise give a
        // smaller number ("8359000" cut to "835900"), and a name cut short
        // is no line at all.
        if (!ended && (line.empty() || line.back() != '>')) {
            return LineResult::kCutLine;
        }
        return LineResult::kLine;
    }

private:
    FilePieceReader m_read;
    std::string_view m_rest;
};

// Converts a number the way scanf's %u finds one (white space, an optional
// sign, then the longest run of digits), but refuses a negative number or one
// above `max` instead of wrapping it. "-0" is 0.
bool ScanNumber(std::string_view line, std::size_t& pos, uint32_t max, uint32_t& value)
{
    pos += CountLeadingSpace(line.substr(pos));
    bool negative = false;
    if (pos < line.size() && (line[pos] == '+' || line[pos] == '-')) {
        negative = line[pos] == '-';
        ++pos;
    }
    const std::size_t digits = CountLeadingDigits(line.substr(pos));
    if (!ReadUint32(line.substr(pos, digits), value) || value > max || (negative && value != 0)) {
        return false;
    }
    pos += digits;
    return true;
}

// Matches `line` against `pattern` and returns how many numbers were
// converted before the first mismatch, as scanf would.
template <std::size_t N>
std::size_t ScanLine(std::string_view line, std::string_view pattern, uint32_t (&numbers)[N])
{
    std::size_t pos = 0;
    std::size_t count = 0;
    std::size_t p = 0;
    while (p < pattern.size()) {
        char c = pattern[p];
        if (IsClassicSpace(c)) {
            pos += CountLeadingSpace(line.substr(pos));
            ++p;
        } else if (c == '%') {
            bool half = pattern.compare(p, 3, "%hu") == 0;
            p += half ? 3 : 2;
            if (count == N || !ScanNumber(line, pos, half ? 0xFFFFu : 0xFFFFFFFFu, numbers[count])) {
                return count;
            }
            ++count;
        } else {
            if (pos >= line.size() || line[pos] != c) {
                return count;
            }
            ++pos;
            ++p;
        }
    }
    return count;
}

}  // namespace

namespace {

bool ParseLines(LineSource& lines, Program& program, ProgramFileEnding& ending)
{
    std::string line;
    uint32_t numbers[3];

    // Only the version is checked; the device code is not.
    if (lines.Next(line) != LineResult::kLine || ScanLine(line, kHeaderPattern, numbers) != 1 ||
        numbers[0] != kFormatVersion) {
        return false;
    }

    // A file may stop after a whole line without its footer or the last
    // trigger's end line: what was read up to there is the program, and the
    // caller is told. Lines after the footer are never read.
    bool inTrigger = false;
    for (;;) {
        LineResult result = lines.Next(line);
        if (result == LineResult::kEndOfFile) {
            ending = ProgramFileEnding::kNoEndLine;
            return true;
        }
        if (result != LineResult::kLine) {
            return false;
        }
        if (!inTrigger) {
            if (line == kFooter) {
                ending = ProgramFileEnding::kEndLine;
                return true;
            }
            if (ScanLine(line, kTriggerPattern, numbers) != 3) {
                return false;
            }
            // The output number is not used: the device has a single output.
            // Days are a 16-bit number in the file, of which the low 8 bits
            // are the days mask.
            ProgramTrigger trigger;
            trigger.days = static_cast<uint8_t>(numbers[1] & 0xFF);
            trigger.startMs = numbers[2];
            program.push_back(std::move(trigger));
            inTrigger = true;
        } else if (line == kTriggerEnd) {
            inTrigger = false;
        } else {
            if (ScanLine(line, kIntervalPattern, numbers) != 2) {
                return false;
            }
            program.back().intervals.push_back(ProgramInterval{numbers[0] != 0, numbers[1]});
        }
    }
}

}  // namespace

bool ParseProgramFile(std::string_view bytes, Program& program, ProgramFileEnding* ending)
{
    return ReadProgramFilePieces(
        [bytes](std::string_view& piece) mutable {
            piece = std::exchange(bytes, {});
            return true;
        },
        program, ending);
}

bool ReadProgramFilePieces(const FilePieceReader& read, Program& program, ProgramFileEnding* ending)
{
    LineSource lines(read);
    ProgramFileEnding found = ProgramFileEnding::kEndLine;
    const bool accepted = ParseLines(lines, program, found);
    if (accepted && ending) {
        *ending = found;
    }
    return accepted;
}

bool ReadProgramFileAt(const std::string& utf8Path, Program& program, ProgramFileEnding* ending,
                       std::size_t mostBytes, bool& beyondLimit)
{
    beyondLimit = false;
    const FilePieceReader read = OpenRegularFileReader(utf8Path, kMaxLineLength + 2);
    if (!read) {
        return false;
    }
    std::size_t given = 0;
    const FilePieceReader bounded = [&](std::string_view& piece) {
        if (!read(piece)) {
            return false;
        }
        given += piece.size();
        if (given > mostBytes) {
            beyondLimit = true;
            return false;
        }
        return true;
    };
    return ReadProgramFilePieces(bounded, program, ending);
}

bool ReadProgramFileAt(const std::string& utf8Path, Program& program, ProgramFileEnding* ending)
{
    // Read a line's length at a time: a file that is not a program file is
    // refused after its first line, however large it is.
    const FilePieceReader read = OpenRegularFileReader(utf8Path, kMaxLineLength + 2);
    return read && ReadProgramFilePieces(read, program, ending);
}
