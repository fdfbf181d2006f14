// Platforms where the program knows no way to keep the screen awake.
#include "programmer/screen_awake.h"

struct ScreenKeptAwake::Hold {};

ScreenKeptAwake::ScreenKeptAwake() = default;
ScreenKeptAwake::~ScreenKeptAwake() = default;

bool ScreenKeptAwake::Held() const
{
    return false;
}
