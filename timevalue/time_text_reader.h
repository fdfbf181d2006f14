// The field reader shared by the clock-time and duration parsers.
//
// Typed times are read field by field the way formatted extraction from a
// string stream reads them in the classic locale: every field first skips
// white space, a field reads as much as can continue it, and an attempt
// matches only when nothing but white space is left after its last field. The reader
// is written by hand so that no user locale can ever change a result.
#pragma once

#include <cstdint>
#include <string_view>

// A decimal number exactly as typed: its digits stay text, so that it can be
// scaled to whole milliseconds without any binary rounding.
struct DecimalField {
    std::string_view wholeDigits;     // before the decimal point
    std::string_view fractionDigits;  // after the decimal point
    int64_t exponent = 0;             // of ten; saturated far beyond any time
    bool negative = false;

    // Values of this size or larger are all reported as it.
    static constexpr uint64_t kTooLarge = uint64_t{1} << 32;

    // The magnitude × coefficient × 10^shift, truncated toward zero, or
    // kTooLarge when that is 2^32 or more. The sign is the caller's concern.
    uint64_t Scaled(uint32_t coefficient, int shift) const;
};

class TimeTextReader {
public:
    explicit TimeTextReader(const char* text);

    // Starts the next attempt from the beginning of the text.
    void Restart();

    // A decimal integer of 32 bits, a sign allowed in front of it; a larger
    // number fails.
    bool ReadInteger(uint32_t& value);
    // Exactly one character that is neither a letter nor a digit. Any
    // punctuation serves ("12.30.00" is as good as "12:30:00"), but a letter
    // or a digit is never what was meant: taken as a separator, the "3" of
    // "12 30 00" or the "d" of "1d 02:30" would read some other time.
    bool ReadSeparator();
    // A run of non-blank characters, at least one.
    bool ReadWord(std::string_view& word);
    // Optional sign, digits with an optional point, optional exponent.
    bool ReadDecimal(DecimalField& value);

    bool AtEnd() const { return m_pos == m_end; }

    // True when a field of this attempt carried a sign that a time cannot
    // have: either sign on an integer, a minus on a decimal. Such a field
    // still matches, so a sign never lets a later form read the text in
    // another way; the caller rejects the match instead.
    bool HadForbiddenSign() const { return m_forbiddenSign; }

private:
    bool SkipBlanks();
    std::string_view Digits();

    const char* m_begin;
    const char* m_end;
    const char* m_pos;
    bool m_forbiddenSign = false;
};

// The word with its ASCII letters in upper case; other bytes stay as they are.
bool EqualsUpperCased(std::string_view word, std::string_view upper);
