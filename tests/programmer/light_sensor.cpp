// The test-side light sensor: an X11 screen reader and the byte decoder.
#include "tests/programmer/light_sensor.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "programmer/screen_programmer.h"
#include "programmer/screen_programmer_thread.h"
#include "programmer/transmission_schedule.h"

namespace {

// Often enough that a swap is timed to a fraction of a millisecond, seldom
// enough to leave the X server free for the drawing it measures.
constexpr auto kSamplePeriod = std::chrono::microseconds(250);

std::optional<bool> IsLight(unsigned long pixel)
{
    const unsigned long green = (pixel >> 8) & 0xFF;
    if (green < 0x40)
        return false;
    if (green > 0xC0)
        return true;
    return std::nullopt;
}

// Both spots lie on one row, so one screen read covers them: half the round
// trips to the X server that also has to draw what is measured.
std::optional<bool> ReadPhase(Display* display, const wxPoint& left, const wxPoint& right)
{
    const int width = right.x - left.x + 1;
    XImage* image = XGetImage(display, DefaultRootWindow(display), left.x, left.y,
                              static_cast<unsigned>(width), 1, AllPlanes, ZPixmap);
    if (image == nullptr)
        return std::nullopt;
    const std::optional<bool> leftLight = IsLight(XGetPixel(image, 0, 0));
    const std::optional<bool> rightLight = IsLight(XGetPixel(image, width - 1, 0));
    XDestroyImage(image);
    if (!leftLight || !rightLight || *leftLight == *rightLight)
        return std::nullopt;
    return *leftLight;  // the inverted phase has the light half on the left
}

void SpotsOf(const ScreenProgrammer& panel, wxPoint& left, wxPoint& right)
{
    const wxSize size = panel.GetClientSize();
    left = panel.ClientToScreen(wxPoint(size.x / 4, size.y / 2));
    right = panel.ClientToScreen(wxPoint(size.x * 3 / 4, size.y / 2));
}

double Milliseconds(std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

}  // namespace

std::optional<bool> ReadPhaseFromScreen(const ScreenProgrammer& panel)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return std::nullopt;
    wxPoint left, right;
    SpotsOf(panel, left, right);
    const std::optional<bool> phase = ReadPhase(display, left, right);
    XCloseDisplay(display);
    return phase;
}

LightSensor::LightSensor(const ScreenProgrammer& panel)
{
    SpotsOf(panel, m_left, m_right);
    m_display = XOpenDisplay(nullptr);
    if (m_display != nullptr)
        m_thread = std::thread([this] { Watch(); });
}

LightSensor::~LightSensor()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_display != nullptr)
        XCloseDisplay(m_display);
}

std::vector<SensedSwap> LightSensor::Swaps() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_swaps;
}

std::size_t LightSensor::SwapCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_swaps.size();
}

void LightSensor::Watch()
{
    // A sensor that wakes late reports swaps late; where allowed, it is as
    // urgent as the threads it measures.
    const UrgentThread urgent;
    std::optional<bool> shown;
    while (!m_stop) {
        const auto when = std::chrono::steady_clock::now();
        const std::optional<bool> phase = ReadPhase(m_display, m_left, m_right);
        if (phase && shown && *phase != *shown) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_swaps.push_back({when, *phase});
        }
        if (phase)
            shown = phase;
        std::this_thread::sleep_for(kSamplePeriod);
    }
}

std::optional<std::vector<uint8_t>> DecodeBytes(const std::vector<SensedSwap>& swaps)
{
    if (swaps.size() % kCellsPerByte != 0)
        return std::nullopt;
    std::vector<uint8_t> bytes;
    for (std::size_t first = 0; first < swaps.size(); first += kCellsPerByte) {
        // Swap 0 opens the start cell, swaps 1 to 8 open bits 0 to 7 and
        // swap 9 closes bit 7.
        uint8_t byte = 0;
        for (std::size_t swap = first; swap < first + kCellsPerByte; ++swap) {
            const bool expected = (swap - first) % 2 == 0;
            if (swaps[swap].inverted != expected)
                return std::nullopt;
        }
        for (unsigned bit = 0; bit < 8; ++bit) {
            const double ms = Milliseconds(swaps[first + bit + 2].when - swaps[first + bit + 1].when);
            if (ms > kOneThresholdMs)
                byte |= static_cast<uint8_t>(1u << bit);
        }
        bytes.push_back(byte);
    }
    return bytes;
}

std::vector<SensedCell> MeasureCells(const std::vector<SensedSwap>& swaps)
{
    std::vector<SensedCell> cells;
    for (std::size_t swap = 1; swap < swaps.size(); ++swap) {
        const double ms = Milliseconds(swaps[swap].when - swaps[swap - 1].when);
        const std::size_t position = (swap - 1) % kCellsPerByte;
        uint32_t nominal = kStartCellMs;
        if (position == kCellsPerByte - 1)
            nominal = kGapCellMs;  // from the end of one byte to the next start
        else if (position >= 1)
            nominal = ms > kOneThresholdMs ? kOneBitMs : kZeroBitMs;
        cells.push_back({ms, nominal});
    }
    return cells;
}
