// The field reader shared by the clock-time and duration parsers.
#include "timevalue/time_text_reader.h"

#include <algorithm>
#include <cstring>

#include "text/classic_text.h"

namespace {

char AsciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Far beyond the exponent of any time, yet safe to add to a text length.
constexpr int64_t kExponentLimit = 1000000000000;

}  // namespace

uint64_t DecimalField::Scaled(uint32_t coefficient, int shift) const
{
    // The value is the mantissa's digits, point left out, × 10^power.
    const int64_t power = exponent - static_cast<int64_t>(fractionDigits.size()) + shift;
    std::string_view whole = wholeDigits;
    std::string_view fraction = fractionDigits;
    while (!whole.empty() && whole.front() == '0')
        whole.remove_prefix(1);
    if (whole.empty()) {
        while (!fraction.empty() && fraction.front() == '0')
            fraction.remove_prefix(1);
    }
    const int64_t count = static_cast<int64_t>(whole.size() + fraction.size());
    if (count == 0)
        return 0;
    // wholeCount digits stand before the point once the power is applied.
    // 10^11 or more is beyond 2^32 whatever the coefficient (at least 1);
    // below 10^-4 the product stays below 1 (coefficients stay below 1000).
    const int64_t wholeCount = count + power;
    if (wholeCount > 11)
        return kTooLarge;
    if (wholeCount < -3)
        return 0;

    // The mantissa's digits in order run through both parts.
    uint64_t wholePart = 0;
    int64_t taken = 0;
    for (const std::string_view part : {whole, fraction}) {
        for (size_t i = 0; i < part.size() && taken < wholeCount; ++i, ++taken)
            wholePart = wholePart * 10 + static_cast<uint64_t>(part[i] - '0');
    }
    for (; taken < wholeCount; ++taken)
        wholePart *= 10;

    // The fraction's share is the carry that a schoolbook multiplication by
    // the coefficient passes across the point: exact, and never rounded up.
    uint64_t carry = 0;
    int64_t left = count;
    for (const std::string_view part : {fraction, whole}) {
        for (size_t i = part.size(); i > 0 && left > wholeCount && left > 0; --i, --left)
            carry = (static_cast<uint64_t>(part[i - 1] - '0') * coefficient + carry) / 10;
    }
    for (int64_t i = wholeCount; i < 0; ++i)
        carry /= 10;

    const uint64_t product = wholePart * coefficient + carry;
    return product < kTooLarge ? product : kTooLarge;
}

TimeTextReader::TimeTextReader(const char* text)
    : m_begin(text ? text : ""), m_end(m_begin + std::strlen(m_begin)), m_pos(m_begin)
{
    // Blanks after the last field are left over from typing, as those
    // before the first are, which every field skips.
    while (m_end != m_begin && IsClassicSpace(m_end[-1]))
        --m_end;
}

void TimeTextReader::Restart()
{
    m_pos = m_begin;
    m_forbiddenSign = false;
}

// The cursor is copied into a local while a field is read, which keeps the
// loops tight in sanitizer builds.

bool TimeTextReader::SkipBlanks()
{
    const char* pos = m_pos;
    while (pos != m_end && IsClassicSpace(*pos))
        ++pos;
    m_pos = pos;
    return pos != m_end;
}

std::string_view TimeTextReader::Digits()
{
    const char* begin = m_pos;
    const char* pos = begin;
    while (pos != m_end && IsDecimalDigit(*pos))
        ++pos;
    m_pos = pos;
    return std::string_view(begin, static_cast<size_t>(pos - begin));
}

bool TimeTextReader::ReadInteger(uint32_t& value)
{
    if (!SkipBlanks())
        return false;
    if (*m_pos == '+' || *m_pos == '-') {
        m_forbiddenSign = true;
        ++m_pos;
    }
    // All digits are read even when the number grows too large.
    return ReadUint32(Digits(), value);
}

bool TimeTextReader::ReadSeparator()
{
    if (!SkipBlanks() || IsAsciiLetter(*m_pos) || IsDecimalDigit(*m_pos))
        return false;
    ++m_pos;
    return true;
}

bool TimeTextReader::ReadWord(std::string_view& word)
{
    if (!SkipBlanks())
        return false;
    const char* begin = m_pos;
    const char* pos = begin;
    while (pos != m_end && !IsClassicSpace(*pos))
        ++pos;
    m_pos = pos;
    word = std::string_view(begin, static_cast<size_t>(pos - begin));
    return true;
}

bool TimeTextReader::ReadDecimal(DecimalField& value)
{
    if (!SkipBlanks())
        return false;
    value.negative = false;
    value.fractionDigits = std::string_view();
    value.exponent = 0;
    if (*m_pos == '+' || *m_pos == '-') {
        value.negative = *m_pos == '-';
        m_forbiddenSign = m_forbiddenSign || value.negative;
        ++m_pos;
    }
    value.wholeDigits = Digits();
    if (m_pos != m_end && *m_pos == '.') {
        ++m_pos;
        value.fractionDigits = Digits();
    }
    if (value.wholeDigits.empty() && value.fractionDigits.empty())
        return false;

    // Once an exponent letter is taken, its digits are required: "1e" is no
    // number, not the number 1 followed by a letter.
    if (m_pos != m_end && (*m_pos == 'e' || *m_pos == 'E')) {
        ++m_pos;
        bool negativeExponent = false;
        if (m_pos != m_end && (*m_pos == '+' || *m_pos == '-')) {
            negativeExponent = *m_pos == '-';
            ++m_pos;
        }
        const std::string_view digits = Digits();
        if (digits.empty())
            return false;
        int64_t exponent = 0;
        for (const char c : digits)
            exponent = std::min(exponent * 10 + (c - '0'), kExponentLimit);
        value.exponent = negativeExponent ? -exponent : exponent;
    }
    return true;
}

bool EqualsUpperCased(std::string_view word, std::string_view upper)
{
    if (word.size() != upper.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i) {
        if (AsciiUpper(word[i]) != upper[i])
            return false;
    }
    return true;
}
