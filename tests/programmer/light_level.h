// How the test light sensor reads one screen pixel of the flash panel.
#pragma once

#include <optional>

// Light or dark by the pixel's green level (24-bit TrueColor); nothing for
// a level between, as an edge being redrawn shows.
inline std::optional<bool> IsLight(unsigned long pixel)
{
    const unsigned long green = (pixel >> 8) & 0xFF;
    if (green < 0x40)
        return false;
    if (green > 0xC0)
        return true;
    return std::nullopt;
}
