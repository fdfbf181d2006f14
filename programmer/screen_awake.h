// Keeps the screen awake while the timer reads it: a screensaver or a
// display switched off after a minute without a key would end a
// transmission in the middle. One source file per platform, chosen at build
// time: screen_awake_x11.cpp, screen_awake_windows.cpp, screen_awake_none.cpp.
#pragma once

#include <memory>

// For as long as an object lives, the screensaver and the display's power
// saving stay off; afterwards they work as before. GUI thread only: made and
// destroyed there (on Windows the request belongs to the thread that made it).
class ScreenKeptAwake {
public:
    ScreenKeptAwake();
    ~ScreenKeptAwake();
    ScreenKeptAwake(const ScreenKeptAwake&) = delete;
    ScreenKeptAwake& operator=(const ScreenKeptAwake&) = delete;

    // Whether anything answered the request (for a test, and a note).
    bool Held() const;

private:
    struct Hold;
    std::unique_ptr<Hold> m_hold;
};
