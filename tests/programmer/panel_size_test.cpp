// The flash panel as large as the timer's sensor needs at every text size,
// read off the screen's own pixels: the test command runs these tests on
// displays of their own at the text scales a desktop's "Large Text" offers
// (GDK_DPI_SCALE), on a large and on small screens.
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "programmer/device_image.h"
#include "programmer/screen_programmer.h"
#include "programmer/screen_programmer_dialog.h"
#include "programmer/transmission_schedule.h"
#include "tests/programmer/light_sensor.h"
#include "tests/programmer/observed_run.h"
#include "tests/support/gui_test.h"

namespace {

using std::chrono::milliseconds;

// What the timer's sensor needs of each half, with its outline: about the
// size the halves have at the default text size, 190 x 49.
constexpr int kLeastHalfWidth = 180;
constexpr int kLeastHalfHeight = 45;

// The extent of one half on the screen: the rectangle of pixels of one
// colour around a point inside it.
struct Extent {
    int width = 0, height = 0;
};

// Reads the screen around the panel on a connection of its own and measures
// the half around `spot` (screen coordinates): as far as the pixels keep
// the colour of the spot, dark (the left half idle, with its black outline)
// or light (the right half idle, inside its outline).
class ScreenPixels {
public:
    explicit ScreenPixels(const wxRect& area) : m_area(area)
    {
        Display* display = XOpenDisplay(nullptr);
        if (display == nullptr)
            return;
        const int screen = DefaultScreen(display);
        m_area.Intersect(
            wxRect(0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)));
        if (!m_area.IsEmpty())
            m_image = XGetImage(display, DefaultRootWindow(display), m_area.x, m_area.y,
                                static_cast<unsigned>(m_area.width),
                                static_cast<unsigned>(m_area.height), AllPlanes, ZPixmap);
        XCloseDisplay(display);
    }
    ~ScreenPixels()
    {
        if (m_image != nullptr)
            XDestroyImage(m_image);
    }
    ScreenPixels(const ScreenPixels&) = delete;
    ScreenPixels& operator=(const ScreenPixels&) = delete;

    bool Read() const { return m_image != nullptr; }

    Extent HalfAround(wxPoint spot) const
    {
        const std::optional<bool> light = LightAt(spot);
        if (!light)
            return {};
        const auto same = [&](int x, int y) { return LightAt({x, y}) == light; };
        int left = spot.x, right = spot.x, top = spot.y, bottom = spot.y;
        while (same(left - 1, spot.y))
            --left;
        while (same(right + 1, spot.y))
            ++right;
        while (same(spot.x, top - 1))
            --top;
        while (same(spot.x, bottom + 1))
            ++bottom;
        return {right - left + 1, bottom - top + 1};
    }

private:
    std::optional<bool> LightAt(wxPoint point) const
    {
        if (!m_area.Contains(point))
            return std::nullopt;
        const unsigned long pixel = XGetPixel(m_image, point.x - m_area.x, point.y - m_area.y);
        const unsigned long green = (pixel >> 8) & 0xFF;
        if (green < 0x20)
            return false;
        if (green > 0xE0)
            return true;
        return std::nullopt;
    }

    wxRect m_area;
    XImage* m_image = nullptr;
};

// The test's display: its text scale and its screen's size.
double TextScale()
{
    const char* scale = std::getenv("GDK_DPI_SCALE");
    return scale == nullptr ? 1.0 : std::atof(scale);
}

// The smallest program the Program command sends: one trigger with one
// interval.
std::vector<uint8_t> SmallestProgramImage()
{
    Program program{{8 * 3600 * 1000, 0xFE, {{true, 90'000}}}};
    std::vector<uint8_t> image;
    EncodeDeviceImage(program, image);
    return image;
}

wxString StatusOf(const ScreenProgrammerDialog& dialog)
{
    wxString status = dialog.GetStatus()->GetLabel();
    status.Replace("\n", " ");
    return status;
}

class ScreenProgrammerPanelSizeTest : public GuiTest {};

}  // namespace

// Opened as the Program command opens it, centred, the dialog shows its panel
// at least as large as the sensor needs, wholly on the screen, and Start
// sends through it; or, where the screen cannot hold the dialog with a whole
// panel, it says so and Start cannot be pressed.
TEST_F(ScreenProgrammerPanelSizeTest, ThePanelIsWholeOnTheScreenOrStartIsDisabled)
{
    const std::vector<uint8_t> image = SmallestProgramImage();
    ScreenProgrammerDialog dialog(nullptr);
    dialog.SetImage(image);
    dialog.Centre();
    dialog.Show();
    ASSERT_TRUE(WaitFor([&] { return dialog.IsShownOnScreen(); }));
    ASSERT_NO_FATAL_FAILURE(WaitUntilSizedForControls(dialog));
    // The window manager's frame and the dialog's last fit, a quarter second
    // after its size holds still.
    WaitFor([] { return false; }, milliseconds(600));

    const wxRect screen = wxDisplay(0u).GetGeometry();
    const wxSize needed = dialog.GetSizer()->GetMinSize() + dialog.GetSize() - dialog.GetClientSize();
    const bool roomy = screen.width >= 1280 && screen.height >= 1024;
    const bool cramped = screen.width < 400;
    std::printf("screen %dx%d, text scale %.2f: the dialog needs %dx%d\n", screen.width,
                screen.height, TextScale(), needed.x, needed.y);

    if (!dialog.GetStartStopButton()->IsEnabled()) {
        EXPECT_FALSE(roomy) << "Start disabled on a " << screen.width << "x" << screen.height
                            << " screen";
        EXPECT_TRUE(needed.x > screen.width || needed.y > screen.height)
            << "Start disabled though the screen holds the dialog";
        EXPECT_EQ(StatusOf(dialog), "The screen is too small to show the whole panel");
        return;
    }
    EXPECT_FALSE(cramped) << "Start enabled on a " << screen.width << "x" << screen.height
                          << " screen";
    EXPECT_EQ(StatusOf(dialog), "Ready to program");

    // Read off the screen, in the middle of each half as the sensor reads.
    ScreenProgrammer& panel = *dialog.GetPanel();
    ASSERT_TRUE(WaitFor([&] { return ReadPhaseFromScreen(panel) == false; }))
        << "the panel never showed its idle phase";
    const wxRect around = panel.GetScreenRect().Inflate(20);
    const ScreenPixels pixels(around);
    ASSERT_TRUE(pixels.Read());
    const wxSize size = panel.GetClientSize();
    const Extent dark = pixels.HalfAround(panel.ClientToScreen(wxPoint(size.x / 4, size.y / 2)));
    const Extent light =
        pixels.HalfAround(panel.ClientToScreen(wxPoint(size.x * 3 / 4, size.y / 2)));
    std::printf("halves on the screen: dark %dx%d, light %dx%d\n", dark.width, dark.height,
                light.width, light.height);
    EXPECT_GE(dark.width, kLeastHalfWidth);
    EXPECT_GE(dark.height, kLeastHalfHeight);
    EXPECT_GE(light.width, kLeastHalfWidth);
    EXPECT_GE(light.height, kLeastHalfHeight);
    // Wholly on the screen, the dialog's texts inside it.
    EXPECT_TRUE(screen.Contains(panel.GetScreenRect()));
    for (wxWindow* child : dialog.GetChildren())
        EXPECT_TRUE(wxRect(dialog.GetClientSize()).Contains(child->GetRect()))
            << child->GetClassInfo()->GetClassName() << " \"" << child->GetLabel()
            << "\" outside the dialog";

    // At the largest text a whole program goes through the panel; the run is
    // watched from outside by the sensor.
    if (TextScale() < 2.0)
        return;
    const ObservedRun run =
        StartAndObserve(dialog, milliseconds(TransmissionLengthMs(image) * 2 + 5000));
    ASSERT_TRUE(run.EndedDone()) << run.statuses.back() << "; " << DescribeStalls(run);
    EXPECT_EQ(DecodeBytes(run.swaps), std::optional(image)) << DescribeStrayCells(run.swaps);
}
