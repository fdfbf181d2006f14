// Blanks, digits and numbers as the classic C locale reads them, shared by
// the parsers of typed times and of program files: written by hand so that
// no user locale can ever change a result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// White space of the classic locale; bytes above 127 are never blank.
constexpr bool IsClassicSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

constexpr bool IsDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A to Z in either case; bytes above 127 are never letters.
constexpr bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// How many characters of the text, from its start, are white space.
inline std::size_t CountLeadingSpace(std::string_view text)
{
    std::size_t count = 0;
    while (count < text.size() && IsClassicSpace(text[count]))
        ++count;
    return count;
}

// How many characters of the text, from its start, are decimal digits.
inline std::size_t CountLeadingDigits(std::string_view text)
{
    std::size_t count = 0;
    while (count < text.size() && IsDecimalDigit(text[count]))
        ++count;
    return count;
}

// The value of a run of decimal digits. False when there are none or the
// number does not fit 32 bits; a number is never cut or wrapped to fit.
inline bool ReadUint32(std::string_view digits, uint32_t& value)
{
    constexpr uint64_t kTooLarge = uint64_t{1} << 32;
    uint64_t number = 0;
    for (const char c : digits) {
        number = number * 10 + static_cast<uint64_t>(c - '0');
        if (number >= kTooLarge)
            return false;
    }
    value = static_cast<uint32_t>(number);
    return !digits.empty();
}
