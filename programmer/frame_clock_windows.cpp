// The screen's frame clock on Windows: the Desktop Window Manager's, which
// composes every window into each frame of the screen
// (compositor_clock_windows.h). A swap is painted with GDI straight into the
// panel's window during the frame before its own, and followed by DwmFlush
// until a composition that holds it has been shown.
//
// Where composition is off (Windows 7's basic theme; Wine, which reports it
// off and returns from DwmFlush at once), or the compositor's counts do not
// move as a clock's do, For gives nothing and the worker keeps its
// deadlines.
#include "programmer/frame_clock.h"

#include <atomic>
#include <mutex>

#include <windows.h>

#include "programmer/compositor_clock_windows.h"
#include "programmer/panel_fill_windows.h"
#include "programmer/screen_programmer.h"

namespace {

using Clock = FrameClock::Clock;

// A composition that has not shown a swap after this many of its frames is
// a clock that stopped: the swap is given up as not shown.
constexpr int kFramesToShow = 4;

// The panel's client area in pixels, which are wxWidgets' units on Windows.
struct PanelArea {
    int width = 0, height = 0;
};

PanelArea AreaOf(const ScreenProgrammer& panel)
{
    const wxSize size = panel.GetClientSize();
    return {size.x, size.y};
}

class DwmFrameClock final : public FrameClock {
public:
    DwmFrameClock(const CompositorClock& clock, HWND window, const PanelArea& area)
        : m_clock(clock), m_window(window), m_area(area)
    {
    }

    void Follow(const ScreenProgrammer& panel) override
    {
        const PanelArea area = AreaOf(panel);
        std::lock_guard<std::mutex> lock(m_areaMutex);
        m_area = area;
    }

    Clock::duration Period() const override { return m_clock.Period(); }

    std::optional<Frame> NextFrame() override
    {
        if (m_interrupted)
            return std::nullopt;
        const std::optional<CompositorClock::Frame> frame = m_clock.NextFrame();
        if (!frame || m_interrupted)
            return std::nullopt;
        return Frame{frame->number, frame->shown};
    }

    std::optional<Frame> PaintAt(uint64_t number, bool inverted) override
    {
        // The compositor takes what a window holds at the start of a frame
        // into the frame after it: painted once frame number - 1 has begun,
        // the swap is first shown in frame number.
        for (int frame = 0;; ++frame) {
            const std::optional<CompositorClock::Timing> now = m_clock.Read();
            if (m_interrupted || !now)
                return std::nullopt;
            if (now->refresh + 1 >= number)
                break;
            if (frame > static_cast<int>(number - now->refresh) + kFramesToShow ||
                !CompositorClock::WaitForComposition())
                return std::nullopt;
        }
        Draw(inverted);
        // A composition that holds the swap, then the frame that showed it:
        // the compositor tells which one where it keeps count of the frames
        // it showed, and otherwise shows a composition at the first refresh
        // after it.
        if (!CompositorClock::WaitForComposition())
            return std::nullopt;
        const std::optional<CompositorClock::Timing> composed = m_clock.Read();
        if (!composed)
            return std::nullopt;
        if (composed->displayed == 0) {
            const CompositorClock::Frame shown = CompositorClock::ShowingComposition(*composed);
            return Frame{shown.number, shown.shown};
        }
        for (int frame = 0; frame < kFramesToShow; ++frame) {
            const std::optional<CompositorClock::Timing> now = m_clock.Read();
            if (m_interrupted || !now)
                return std::nullopt;
            if (now->displayed >= composed->composed)
                return Frame{now->displayedRefresh, now->displayedAt};
            if (!CompositorClock::WaitForComposition())
                return std::nullopt;
        }
        return std::nullopt;
    }

    void Interrupt() override { m_interrupted = true; }

private:
    // The insides of the halves the paint handler draws, handed to the
    // window system at once.
    void Draw(bool inverted)
    {
        PanelArea area;
        {
            std::lock_guard<std::mutex> lock(m_areaMutex);
            area = m_area;
        }
        HDC dc = GetDC(m_window);
        if (dc == nullptr)
            return;
        FillPanelHalves(dc, area.width, area.height, inverted);
        ReleaseDC(m_window, dc);
    }

    const CompositorClock m_clock;
    const HWND m_window;
    std::atomic<bool> m_interrupted{false};
    std::mutex m_areaMutex;
    PanelArea m_area;  // under m_areaMutex
};

}  // namespace

std::unique_ptr<FrameClock> FrameClock::For(const ScreenProgrammer& panel)
{
    const auto window = static_cast<HWND>(panel.GetHWND());
    if (window == nullptr || !panel.IsShownOnScreen())
        return nullptr;
    const std::optional<CompositorClock> clock = CompositorClock::Measure();
    if (!clock)
        return nullptr;
    return std::make_unique<DwmFrameClock>(*clock, window, AreaOf(panel));
}
