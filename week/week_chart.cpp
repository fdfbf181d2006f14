// Drawing the week: grid, bars, labels and ON times, on the screen or into a
// picture by the same code.
#include "week/week_chart.h"

#include <algorithm>
#include <cmath>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>

#include "editor/control_description.h"
#include "timevalue/clock_units.h"

namespace {

// ON, overlap and the background differ in lightness by at least 3:1 each
// (WCAG's contrast of luminance: ON 12.4:1 on white, overlap 3.6:1, the two
// 3.5:1), not only in hue.
const wxColour kOnColour(0x0A, 0x3D, 0x12);
const wxColour kOffColour(0xD3, 0xD3, 0xD3);
const wxColour kOverlapColour(0xE8, 0x59, 0x0C);
// The hour lines every 3 hours, under the bars; darker than an OFF bar so
// the two never look alike.
const wxColour kHourLineColour(0xB0, 0xB0, 0xB0);
const wxColour kRowLineColour(0xEE, 0xEE, 0xEE);
const wxColour kBackgroundColour(0xFF, 0xFF, 0xFF);
const wxColour kTextColour(0x00, 0x00, 0x00);

constexpr int kHoursPerMark = 3;
constexpr int kMinBarHeight = 3;
// Below this width an hour could no longer be told from its neighbours.
constexpr int kMinHourWidth = 8;

// Where the parts of the chart lie for one size of it.
struct Frame {
    int left;    // x of 00
    int right;   // x of 24
    int top;     // top of Sunday's row
    int bottom;  // bottom of Saturday's row

    int XOf(uint32_t msOfDay) const
    {
        return left + static_cast<int>(std::lround(static_cast<double>(msOfDay) * (right - left) /
                                                   kMsPerDay));
    }
    int RowTop(size_t day) const
    {
        return top + static_cast<int>(std::lround(static_cast<double>(day) * (bottom - top) /
                                                  kDaysInWeek));
    }
    int RowMiddle(size_t day) const { return (RowTop(day) + RowTop(day + 1)) / 2; }
};

// Lines are drawn as one-pixel rectangles so that they stay sharp whatever
// the toolkit does with pens.
void Fill(wxDC& dc, const wxColour& colour, int x, int y, int width, int height)
{
    dc.SetBrush(wxBrush(colour));
    dc.DrawRectangle(x, y, width, height);
}

const wxColour& ColourOf(const WeekSegment& segment)
{
    if (segment.overlap)
        return kOverlapColour;
    return segment.on ? kOnColour : kOffColour;
}

}  // namespace

struct WeekChart::TextSizes {
    int margin;
    int gap;
    int tick;
    int lineHeight;
    int dayLabelWidth;
    int onTimeWidth;
    int hourLabelWidth;

    int AxisHeight() const { return tick + lineHeight; }
    Frame FrameFor(const wxSize& size) const
    {
        // The first and last hour labels are centred on the ends of the axis.
        const int left = margin + std::max(dayLabelWidth + gap, hourLabelWidth / 2);
        const int right = size.x - margin - std::max(onTimeWidth + gap, hourLabelWidth / 2);
        return {left, right, margin, size.y - margin - AxisHeight()};
    }
};

WeekChart::WeekChart(wxWindow* parent, const WeekOverview& overview)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE,
               "weekChart"),
      m_overview(overview)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Connect(wxEVT_PAINT, wxPaintEventHandler(WeekChart::OnPaint));
    // The ring that shows the focus comes and goes with it.
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        Refresh();
    });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        Refresh();
    });
    // What is only drawn, in words.
    SetAccessibleName(this, "Week chart");
    DescribeWindow(this, wxString::FromUTF8(DescribeWeek(m_overview)));
}

WeekChart::~WeekChart()
{
    Disconnect(wxEVT_PAINT, wxPaintEventHandler(WeekChart::OnPaint));
}

WeekChart::TextSizes WeekChart::MeasureText() const
{
    TextSizes sizes{};
    sizes.margin = FromDIP(8);
    sizes.gap = FromDIP(8);
    sizes.tick = FromDIP(4);
    sizes.lineHeight = GetCharHeight();
    for (size_t day = 0; day < kDaysInWeek; ++day)
        sizes.dayLabelWidth = std::max(sizes.dayLabelWidth, GetTextExtent(ShortDayName(day)).x);
    sizes.onTimeWidth = GetTextExtent("00:00").x;
    sizes.hourLabelWidth = GetTextExtent("00").x;
    return sizes;
}

wxSize WeekChart::DoGetBestClientSize() const
{
    const TextSizes sizes = MeasureText();
    const int rowHeight = std::max(sizes.lineHeight + FromDIP(2), 2 * FromDIP(kMinBarHeight));
    const Frame frame = sizes.FrameFor(wxSize(0, 0));
    return wxSize(24 * FromDIP(kMinHourWidth) - frame.right + frame.left,
                  2 * sizes.margin + static_cast<int>(kDaysInWeek) * rowHeight +
                      sizes.AxisHeight());
}

void WeekChart::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    Draw(dc, size);
    // With the focus: a ring two pixels wide along the edges, in the text's
    // colour, inside the margin that no bar or label reaches.
    if (HasFocus()) {
        const int ring = FromDIP(2);
        Fill(dc, kTextColour, 0, 0, size.x, ring);
        Fill(dc, kTextColour, 0, size.y - ring, size.x, ring);
        Fill(dc, kTextColour, 0, 0, ring, size.y);
        Fill(dc, kTextColour, size.x - ring, 0, ring, size.y);
    }
}

wxImage WeekChart::Picture() const
{
    const wxSize size = GetClientSize();
    wxBitmap bitmap(size.x, size.y, 24);
    {
        wxMemoryDC dc(bitmap);
        Draw(dc, size);
    }
    return bitmap.ConvertToImage();
}

void WeekChart::Draw(wxDC& dc, const wxSize& size) const
{
    const TextSizes sizes = MeasureText();
    const Frame frame = sizes.FrameFor(size);
    dc.SetFont(GetFont());
    dc.SetTextForeground(kTextColour);
    dc.SetBackground(wxBrush(kBackgroundColour));
    dc.Clear();
    dc.SetPen(*wxTRANSPARENT_PEN);
    if (frame.right <= frame.left || frame.bottom <= frame.top)
        return;

    const int width = frame.right - frame.left;
    for (size_t day = 0; day <= kDaysInWeek; ++day)
        Fill(dc, kRowLineColour, frame.left, std::min(frame.RowTop(day), frame.bottom - 1), width, 1);
    for (int hour = 0; hour <= 24; hour += kHoursPerMark) {
        const int x = frame.XOf(static_cast<uint32_t>(hour) * kMsPerHour);
        Fill(dc, kHourLineColour, x, frame.top, 1, frame.bottom - frame.top);
        Fill(dc, kTextColour, x, frame.bottom, 1, sizes.tick);
        const wxString label = wxString::Format("%02d", hour);
        dc.DrawText(label, x - dc.GetTextExtent(label).x / 2, frame.bottom + sizes.tick);
    }

    const int rowHeight = frame.RowTop(1) - frame.RowTop(0);
    const int barHeight = std::max(FromDIP(kMinBarHeight), rowHeight * 3 / 5);
    for (size_t day = 0; day < kDaysInWeek; ++day) {
        const int middle = frame.RowMiddle(day);
        for (const WeekSegment& segment : m_overview.days[day]) {
            const int x = frame.XOf(segment.startMs);
            // However short, a segment stays visible.
            const int barWidth = std::max(1, frame.XOf(segment.endMs) - x);
            Fill(dc, ColourOf(segment), x, middle - barHeight / 2, barWidth, barHeight);
        }
        const wxString dayLabel = ShortDayName(day);
        dc.DrawText(dayLabel, sizes.margin, middle - dc.GetTextExtent(dayLabel).y / 2);
        const wxString onTime = FormatOnTime(m_overview.onMs[day]);
        const wxSize onTimeSize = dc.GetTextExtent(onTime);
        dc.DrawText(onTime, size.x - sizes.margin - onTimeSize.x, middle - onTimeSize.y / 2);
    }
}
