// The screen's frame clock on X11: the Present extension, on an XCB
// connection of the clock's own, which the worker alone uses once the clock
// is made. A swap is a pixmap of the panel's phase presented at a frame; the
// server copies it in that frame and tells when it was shown.
#include "programmer/frame_clock.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

#include <gdk/gdkx.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <xcb/present.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include "programmer/panel_area_x11.h"
#include "programmer/screen_programmer.h"

namespace {

using Clock = FrameClock::Clock;

// The longest wait for the server's word on a frame. The slowest screens
// refresh 24 times a second; a quarter second without an answer is a clock
// that stopped: a screen switched off, a stalled server.
constexpr auto kAnswerTimeout = std::chrono::milliseconds(250);

// The server's timestamps (ust) count microseconds of the monotonic clock,
// which is the steady clock here.
Clock::time_point FromUst(uint64_t ust)
{
    return Clock::time_point(std::chrono::microseconds(ust));
}

template <class Reply>
struct FreeReply {
    void operator()(Reply* reply) const { std::free(reply); }
};
template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply<Reply>>;

class PresentFrameClock final : public FrameClock {
public:
    PresentFrameClock(xcb_connection_t* connection, const xcb_screen_t& screen,
                      xcb_window_t window, uint8_t depth, const PanelArea& area)
        : m_connection(connection), m_window(window), m_depth(depth),
          m_dark(depth == 32 ? 0xFF000000u : screen.black_pixel),
          m_light(depth == 32 ? 0xFFFFFFFFu : screen.white_pixel),
          m_wake(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), m_area(area)
    {
        m_eventId = xcb_generate_id(m_connection);
        xcb_present_select_input(m_connection, m_eventId, m_window,
                                 XCB_PRESENT_EVENT_MASK_COMPLETE_NOTIFY);
        m_events = xcb_register_for_special_xge(m_connection, &xcb_present_id, m_eventId, &m_stamp);
    }

    ~PresentFrameClock() override
    {
        FreePictures();
        if (m_events != nullptr) {
            xcb_present_select_input(m_connection, m_eventId, m_window, 0);
            xcb_unregister_for_special_event(m_connection, m_events);
        }
        xcb_disconnect(m_connection);
        if (m_wake >= 0)
            close(m_wake);
    }

    // GUI thread, before the worker uses the clock: the first frames, from
    // which the rate is first told.
    bool Measure()
    {
        if (m_wake < 0 || m_events == nullptr)
            return false;
        const std::optional<Frame> first = NextFrame();
        if (!first)
            return false;
        // A clock on another time base than ours cannot time our cells.
        const auto sinceShown = Clock::now() - first->shown;
        if (sinceShown < -std::chrono::seconds(1) || sinceShown > std::chrono::seconds(1))
            return false;
        m_spanStart = first;
        const std::optional<Frame> later = NotifiedFrame(first->number + 4);
        if (!later || later->number <= first->number)
            return false;
        const auto period = Period();
        return period >= std::chrono::milliseconds(1) && period <= std::chrono::milliseconds(100);
    }

    void Follow(const ScreenProgrammer& panel) override
    {
        const std::optional<PanelArea> area = CurrentAreaOf(panel);
        if (!area)
            return;
        std::lock_guard<std::mutex> lock(m_areaMutex);
        m_area = *area;
        m_areaChanged = true;
    }

    Clock::duration Period() const override { return Clock::duration(m_period.load()); }

    std::optional<Frame> NextFrame() override
    {
        // A target frame already begun means the next one to servers since
        // 21.1.8 or so; older ones (Debian 12's) answer at once, between
        // frames, with the time they were asked. The frame after that
        // answer begins for sure.
        // The worker asks for a frame before its first swap: the pictures
        // for the panel where it lies now are made here, not in that swap's
        // frame.
        if (!PicturesReady())
            return std::nullopt;
        const std::optional<Frame> asked = NotifiedFrame(0, false);
        return asked ? NotifiedFrame(asked->number + 1) : std::nullopt;
    }

    std::optional<Frame> PaintAt(uint64_t number, bool inverted) override
    {
        if (!PicturesReady())
            return std::nullopt;
        if (m_picture.width == 0)
            return NotifiedFrame(number);
        const uint32_t serial = ++m_serial;
        // Without the Async option a frame already begun means the next
        // one; the update region leaves the outlines and the divider alone.
        xcb_present_pixmap(m_connection, m_window, m_phases[inverted ? 1 : 0], serial, XCB_NONE,
                           m_update, static_cast<int16_t>(m_picture.x),
                           static_cast<int16_t>(m_picture.y), XCB_NONE, XCB_NONE, XCB_NONE,
                           XCB_PRESENT_OPTION_NONE, number, 0, 0, 0, nullptr);
        return Completed(XCB_PRESENT_COMPLETE_KIND_PIXMAP, serial);
    }

    void Interrupt() override
    {
        m_interrupted = true;
        const uint64_t one = 1;
        if (m_wake >= 0 && write(m_wake, &one, sizeof one) < 0) {
            // Full already: the worker is woken anyway.
        }
    }

private:
    // `learn`: the answer tells when a frame began, which the rate is
    // learnt from.
    std::optional<Frame> NotifiedFrame(uint64_t number, bool learn = true)
    {
        const uint32_t serial = ++m_serial;
        xcb_present_notify_msc(m_connection, m_window, serial, number, 0, 0);
        return Completed(XCB_PRESENT_COMPLETE_KIND_NOTIFY_MSC, serial, learn);
    }

    // Waits for the server's word that the request numbered `serial` is
    // done.
    std::optional<Frame> Completed(uint8_t kind, uint32_t serial, bool learn = true)
    {
        xcb_flush(m_connection);
        const Clock::time_point giveUp = Clock::now() + kAnswerTimeout;
        for (;;) {
            if (m_interrupted || xcb_connection_has_error(m_connection) != 0)
                return std::nullopt;
            // Ordinary events and errors of this connection: reading them
            // also sorts the clock's own events into their queue. An error
            // is a request the server refused: the clock no longer answers.
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
                const bool error = event->response_type == 0;
                std::free(event);
                if (error)
                    return std::nullopt;
            }
            while (xcb_generic_event_t* event =
                       xcb_poll_for_special_event(m_connection, m_events)) {
                std::optional<Frame> frame;
                const auto* generic = reinterpret_cast<xcb_present_generic_event_t*>(event);
                if (generic->evtype == XCB_PRESENT_EVENT_COMPLETE_NOTIFY) {
                    const auto* complete =
                        reinterpret_cast<xcb_present_complete_notify_event_t*>(event);
                    if (complete->kind == kind && complete->serial == serial)
                        frame = Frame{complete->msc, FromUst(complete->ust)};
                }
                std::free(event);
                if (frame) {
                    if (learn)
                        Learn(*frame);
                    return frame;
                }
            }
            const auto left = giveUp - Clock::now();
            if (left <= Clock::duration::zero())
                return std::nullopt;
            pollfd waits[2] = {{xcb_get_file_descriptor(m_connection), POLLIN, 0},
                               {m_wake, POLLIN, 0}};
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(left).count() + 1;
            poll(waits, 2, static_cast<int>(ms));
        }
    }

    // The rate over every frame seen since the first: the longer the span,
    // the less the jitter of single timestamps counts. A count that goes
    // back, or a rate far off the one before (the window moved to another
    // screen), begins the span anew.
    void Learn(const Frame& frame)
    {
        if (!m_spanStart || frame.number <= m_spanStart->number) {
            m_spanStart = frame;
            return;
        }
        const uint64_t frames = frame.number - m_spanStart->number;
        const Clock::duration period =
            (frame.shown - m_spanStart->shown) / static_cast<Clock::rep>(frames);
        const Clock::duration before = Period();
        if (frames >= 2 && before.count() != 0 &&
            (period > before * 5 / 4 || period < before * 3 / 4)) {
            m_spanStart = frame;
            return;
        }
        m_period = period.count();
    }

    // The two phases' pictures for the panel where it lies now.
    bool PicturesReady()
    {
        PanelArea area;
        {
            std::lock_guard<std::mutex> lock(m_areaMutex);
            if (!m_areaChanged && m_phases[0] != XCB_NONE)
                return true;
            area = m_area;
            m_areaChanged = false;
        }
        FreePictures();
        m_picture = area;
        if (area.width <= 0 || area.height <= 0 || area.halves.left.width == 0 ||
            area.halves.right.width == 0) {
            m_picture.width = 0;
            return true;
        }
        const xcb_rectangle_t halves[2] = {Rectangle(area.halves.left), Rectangle(area.halves.right)};
        m_update = xcb_generate_id(m_connection);
        xcb_xfixes_create_region(m_connection, m_update, 2, halves);
        xcb_gcontext_t gc = xcb_generate_id(m_connection);
        for (int phase = 0; phase < 2; ++phase) {
            m_phases[phase] = xcb_generate_id(m_connection);
            xcb_create_pixmap(m_connection, m_depth, m_phases[phase], m_window,
                              static_cast<uint16_t>(area.width), static_cast<uint16_t>(area.height));
            if (phase == 0)
                xcb_create_gc(m_connection, gc, m_phases[0], 0, nullptr);
            const bool inverted = phase == 1;
            uint32_t colour = inverted ? m_light : m_dark;
            xcb_change_gc(m_connection, gc, XCB_GC_FOREGROUND, &colour);
            xcb_poly_fill_rectangle(m_connection, m_phases[phase], gc, 1, &halves[0]);
            colour = inverted ? m_dark : m_light;
            xcb_change_gc(m_connection, gc, XCB_GC_FOREGROUND, &colour);
            xcb_poly_fill_rectangle(m_connection, m_phases[phase], gc, 1, &halves[1]);
        }
        xcb_free_gc(m_connection, gc);
        return true;
    }

    static xcb_rectangle_t Rectangle(const PanelRect& rect)
    {
        return {static_cast<int16_t>(rect.x), static_cast<int16_t>(rect.y),
                static_cast<uint16_t>(rect.width), static_cast<uint16_t>(rect.height)};
    }

    void FreePictures()
    {
        for (xcb_pixmap_t& pixmap : m_phases) {
            if (pixmap != XCB_NONE)
                xcb_free_pixmap(m_connection, pixmap);
            pixmap = XCB_NONE;
        }
        if (m_update != XCB_NONE)
            xcb_xfixes_destroy_region(m_connection, m_update);
        m_update = XCB_NONE;
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_window;
    uint8_t m_depth;
    uint32_t m_dark, m_light;
    int m_wake;  // written by Interrupt
    std::atomic<bool> m_interrupted{false};
    std::atomic<Clock::rep> m_period{0};

    // The worker's alone once the clock is made.
    uint32_t m_eventId = 0;
    xcb_special_event_t* m_events = nullptr;
    uint32_t m_stamp = 0;
    uint32_t m_serial = 0;
    std::optional<Frame> m_spanStart;
    PanelArea m_picture;
    xcb_pixmap_t m_phases[2] = {XCB_NONE, XCB_NONE};
    xcb_xfixes_region_t m_update = XCB_NONE;

    // Where the panel lies, from the GUI thread.
    std::mutex m_areaMutex;
    PanelArea m_area;
    bool m_areaChanged = true;
};

bool HasVersion(xcb_connection_t* connection)
{
    const xcb_query_extension_reply_t* present = xcb_get_extension_data(connection, &xcb_present_id);
    const xcb_query_extension_reply_t* fixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
    if (present == nullptr || !present->present || fixes == nullptr || !fixes->present)
        return false;
    const ReplyPtr<xcb_present_query_version_reply_t> presentVersion(xcb_present_query_version_reply(
        connection, xcb_present_query_version(connection, 1, 0), nullptr));
    // Regions, for the update region of a presented pixmap, came in 2.0.
    const ReplyPtr<xcb_xfixes_query_version_reply_t> fixesVersion(xcb_xfixes_query_version_reply(
        connection, xcb_xfixes_query_version(connection, 2, 0), nullptr));
    return presentVersion && fixesVersion && fixesVersion->major_version >= 2;
}

}  // namespace

std::unique_ptr<FrameClock> FrameClock::For(const ScreenProgrammer& panel)
{
    GdkWindow* top = TopLevelWindowOf(panel);
    if (top == nullptr || !GDK_IS_X11_WINDOW(top) || !panel.IsShownOnScreen())
        return nullptr;
    int screenNumber = 0;
    xcb_connection_t* connection =
        xcb_connect(DisplayString(GDK_WINDOW_XDISPLAY(top)), &screenNumber);
    if (xcb_connection_has_error(connection) != 0 || !HasVersion(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    const auto window = static_cast<xcb_window_t>(GDK_WINDOW_XID(top));
    const ReplyPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (!geometry || screens.rem == 0) {
        xcb_disconnect(connection);
        return nullptr;
    }
    auto clock = std::make_unique<PresentFrameClock>(connection, *screens.data, window,
                                                     geometry->depth, AreaOf(panel, top));
    if (!clock->Measure())
        return nullptr;
    return clock;
}
