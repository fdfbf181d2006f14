// Displays without a frame clock the worker can read: it keeps its
// deadlines.
#include "programmer/frame_clock.h"

std::unique_ptr<FrameClock> FrameClock::For(const ScreenProgrammer&)
{
    return nullptr;
}
