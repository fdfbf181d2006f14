// The root of the time values: one unsigned 32-bit count of milliseconds
// that each derived class reads from and writes to text in its own way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class Time_Base {
public:
    virtual ~Time_Base();

    // Reads NUL-terminated UTF-8 text into the value. On false the text was
    // rejected and the value is exactly as before. The base reads nothing.
    virtual bool Parse(const char* text);
    virtual void Set(const uint32_t& value);
    // The value's canonical text; the base has none and writes "ERROR".
    virtual std::string Format() const;
    virtual uint32_t Get() const;

protected:
    // Enough for any text of a 32-bit value.
    static constexpr size_t kTextCapacity = 32;
    // Writes "HH:MM:SS" of ms, hours not wrapped, with the seconds in up to
    // three decimals and no trailing zeros ("05", "5.5", "12.345"); returns
    // the end of what it wrote.
    static char* WriteHoursMinutesSeconds(char* text, uint32_t ms);
    // Writes the number in decimal without padding.
    static char* WriteNumber(char* text, uint32_t number);

    uint32_t m_value = 0;
};
