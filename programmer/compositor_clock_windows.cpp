// The Desktop Window Manager's frame clock, read without any window.
#include "programmer/compositor_clock_windows.h"

#include <windows.h>
#include <dwmapi.h>

namespace {

// A compositor that counts no refresh in this many compositions has
// stopped, or is no clock.
constexpr int kCompositionsPerFrame = 4;
// Frames measured before the clock is trusted.
constexpr int kFramesMeasured = 3;

}  // namespace

CompositorClock::CompositorClock()
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    m_counterFrequency = frequency.QuadPart;
}

// The compositor counts in ticks of the performance counter, which is also
// what the steady clock reads here (mingw-w64's clock_gettime on
// CLOCK_MONOTONIC): a tick count becomes a point on the steady clock by its
// distance from now.
CompositorClock::Clock::duration CompositorClock::Ticks(long long ticks) const
{
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
        static_cast<double>(ticks) / static_cast<double>(m_counterFrequency)));
}

CompositorClock::Clock::time_point CompositorClock::At(unsigned long long counter) const
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    const Clock::time_point steadyNow = Clock::now();
    return steadyNow - Ticks(now.QuadPart - static_cast<long long>(counter));
}

std::optional<CompositorClock::Timing> CompositorClock::Read() const
{
    DWM_TIMING_INFO info{};
    info.cbSize = sizeof info;
    if (FAILED(DwmGetCompositionTimingInfo(nullptr, &info)) || info.qpcRefreshPeriod == 0)
        return std::nullopt;
    Timing timing;
    timing.refresh = info.cRefresh;
    timing.lastVBlank = At(info.qpcVBlank);
    timing.period = Ticks(static_cast<long long>(info.qpcRefreshPeriod));
    timing.composed = info.cFrame;
    timing.composedAt = At(info.qpcCompose);
    timing.displayed = info.cFrameDisplayed;
    timing.displayedRefresh = info.cRefreshFrameDisplayed;
    timing.displayedAt = At(info.qpcFrameDisplayed);
    return timing;
}

bool CompositorClock::WaitForComposition()
{
    return SUCCEEDED(DwmFlush());
}

std::optional<CompositorClock::Frame> CompositorClock::NextFrame() const
{
    const std::optional<Timing> before = Read();
    if (!before)
        return std::nullopt;
    for (int composition = 0; composition < kCompositionsPerFrame; ++composition) {
        if (!WaitForComposition())
            return std::nullopt;
        const std::optional<Timing> now = Read();
        if (!now)
            return std::nullopt;
        if (now->refresh > before->refresh)
            return Frame{now->refresh, now->lastVBlank};
    }
    return std::nullopt;
}

CompositorClock::Frame CompositorClock::ShowingComposition(const Timing& timing)
{
    // Whole periods from the last refresh to the composition, rounded up:
    // 1 for a composition made during the current frame, 0 or less for one
    // made before the last refresh began.
    const Clock::duration since = timing.composedAt - timing.lastVBlank;
    const Clock::rep periods = since > Clock::duration::zero()
                                   ? (since + timing.period - Clock::duration(1)) / timing.period
                                   : -((-since) / timing.period);
    return {timing.refresh + static_cast<uint64_t>(periods),
            timing.lastVBlank + timing.period * periods};
}

std::optional<CompositorClock> CompositorClock::Measure(std::string* whyNot)
{
    const auto no = [whyNot](const char* reason) -> std::optional<CompositorClock> {
        if (whyNot != nullptr)
            *whyNot = reason;
        return std::nullopt;
    };
    BOOL enabled = FALSE;
    if (FAILED(DwmIsCompositionEnabled(&enabled)))
        return no("DwmIsCompositionEnabled failed");
    if (!enabled)
        return no("composition is off");
    CompositorClock clock;
    const std::optional<Timing> timing = clock.Read();
    if (!timing)
        return no("DwmGetCompositionTimingInfo failed or gave no period");
    // Within 2 to 100 ms: 10 to 500 frames a second.
    if (timing->period < std::chrono::milliseconds(2) ||
        timing->period > std::chrono::milliseconds(100))
        return no("the compositor's period is no screen's");
    const std::optional<Frame> first = clock.NextFrame();
    if (!first)
        return no("DwmFlush failed or the refresh count stood still");
    const auto sinceShown = Clock::now() - first->shown;
    if (sinceShown < Clock::duration::zero() || sinceShown > std::chrono::seconds(1))
        return no("the last refresh is not on the steady clock");
    std::optional<Frame> later;
    for (int frame = 0; frame < kFramesMeasured; ++frame) {
        later = clock.NextFrame();
        if (!later)
            return no("DwmFlush failed or the refresh count stood still");
    }
    if (later->number <= first->number)
        return no("the refresh count stood still");
    const Clock::duration measured =
        (later->shown - first->shown) / static_cast<Clock::rep>(later->number - first->number);
    const Clock::duration off =
        measured > timing->period ? measured - timing->period : timing->period - measured;
    // Within a tenth of the compositor's own period.
    if (off * 10 > timing->period)
        return no("the refreshes came at another rate than the compositor's period");
    clock.m_period = timing->period;
    return clock;
}
