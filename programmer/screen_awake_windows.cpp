// The screen kept awake on Windows: the display-required state of the
// calling thread, which Windows holds until the thread clears it.
#include "programmer/screen_awake.h"

#include <windows.h>

struct ScreenKeptAwake::Hold {
    bool held = false;
};

ScreenKeptAwake::ScreenKeptAwake() : m_hold(std::make_unique<Hold>())
{
    // ES_CONTINUOUS keeps the state until it is changed again, rather than
    // only resetting the idle timers once.
    m_hold->held = SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED) != 0;
}

ScreenKeptAwake::~ScreenKeptAwake()
{
    if (m_hold->held)
        SetThreadExecutionState(ES_CONTINUOUS);
}

bool ScreenKeptAwake::Held() const
{
    return m_hold->held;
}
