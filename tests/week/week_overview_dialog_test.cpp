// View > Week Overview on the screen: the bars where the hours are, the
// overlap in red, the notes, the dialog's size, Save Picture and closing.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/image.h>
#include <wx/stattext.h>

#include "file/path_prompt.h"
#include "tests/support/gui_test.h"
#include "tests/support/screen_grab.h"
#include "week/week_chart.h"
#include "week/week_overview_dialog.h"

namespace {

constexpr uint32_t kHour = 3'600'000;

const wxColour kOn(0x0A, 0x3D, 0x12);
const wxColour kOff(0xD3, 0xD3, 0xD3);
const wxColour kOverlap(0xE8, 0x59, 0x0C);
// The chart's hour lines every three hours, which the bars are read against.
const wxColour kHourLine(0xB0, 0xB0, 0xB0);

// Monday 06:30-09:00 ON; Wednesday 12:00-15:00 ON from two triggers that
// overlap 13:00-14:00; Friday 18:00-19:00 OFF then ON to 20:00; Saturday
// 22:00 ON for four hours, into Sunday.
const Program kProgram = {
    {6 * kHour + 1'800'000, 0x04, {{true, 2 * kHour + 1'800'000}}},
    {12 * kHour, 0x10, {{true, 2 * kHour}}},
    {13 * kHour, 0x10, {{true, 2 * kHour}}},
    {18 * kHour, 0x40, {{false, kHour}, {true, kHour}}},
    {22 * kHour, 0x80, {{true, 4 * kHour}}},
};

struct Bar {
    char kind;  // 'g' ON, 'o' OFF, 'r' overlap
    double fromHour;
    double toHour;
};

// Sunday first.
const std::vector<std::vector<Bar>> kBars = {
    {{'g', 0, 2}},
    {{'g', 6.5, 9}},
    {},
    {{'g', 12, 13}, {'r', 13, 14}, {'g', 14, 15}},
    {},
    {{'o', 18, 19}, {'g', 19, 20}},
    {{'g', 22, 24}},
};

wxColour At(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

char KindAt(const wxImage& image, int x, int y)
{
    const wxColour colour = At(image, x, y);
    if (colour == kOn)
        return 'g';
    if (colour == kOff)
        return 'o';
    if (colour == kOverlap)
        return 'r';
    return '.';
}

// Compares the bars of a picture of the chart with kBars, reading the hours
// off the chart's own hour lines; returns what differs, or "" when it matches.
std::string CompareBars(const wxImage& image)
{
    if (!image.IsOk())
        return "no picture";
    // Hour lines are the columns that show the line colour down most rows.
    std::vector<int> lines;
    for (int x = 0; x < image.GetWidth(); ++x) {
        int count = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            count += At(image, x, y) == kHourLine;
        if (count > image.GetHeight() / 4)
            lines.push_back(x);
    }
    std::ostringstream differences;
    if (lines.size() != 9) {
        differences << lines.size() << " hour lines instead of 9 at 00, 03 ... 24";
        return differences.str();
    }
    int top = image.GetHeight();
    int bottom = -1;
    for (int y = 0; y < image.GetHeight(); ++y) {
        if (At(image, lines[1], y) == kHourLine) {
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    const auto xOf = [&](double hour) { return lines[0] + hour * (lines[8] - lines[0]) / 24; };
    for (int line = 0; line < 9; ++line)
        if (std::abs(lines[static_cast<size_t>(line)] - xOf(3.0 * line)) > 1)
            differences << "hour line " << line * 3 << " at x " << lines[static_cast<size_t>(line)]
                        << "; ";

    for (size_t day = 0; day < kBars.size(); ++day) {
        const int y = top + static_cast<int>((static_cast<double>(day) + 0.5) * (bottom - top + 1) / 7);
        std::vector<Bar> seen;
        std::vector<std::pair<int, int>> edges;
        // Between the ends of the axis, away from the antialiased labels.
        for (int x = lines[0]; x <= lines[8]; ++x) {
            const char kind = KindAt(image, x, y);
            if (kind == '.')
                continue;
            if (!edges.empty() && edges.back().second == x && seen.back().kind == kind) {
                edges.back().second = x + 1;
                continue;
            }
            seen.push_back({kind, 0, 0});
            edges.emplace_back(x, x + 1);
        }
        const std::vector<Bar>& expected = kBars[day];
        if (seen.size() != expected.size()) {
            differences << "day " << day << ": " << seen.size() << " bars instead of "
                        << expected.size() << "; ";
            continue;
        }
        for (size_t i = 0; i < seen.size(); ++i) {
            if (seen[i].kind != expected[i].kind ||
                std::abs(edges[i].first - xOf(expected[i].fromHour)) > 1 ||
                std::abs(edges[i].second - xOf(expected[i].toHour)) > 1)
                differences << "day " << day << " bar " << i << ": '" << seen[i].kind << "' x "
                            << edges[i].first << "-" << edges[i].second << " instead of '"
                            << expected[i].kind << "' x " << xOf(expected[i].fromHour) << "-"
                            << xOf(expected[i].toHour) << "; ";
        }
    }
    return differences.str();
}

std::string ReadChartOnScreen(const WeekOverviewDialog& dialog)
{
    std::string differences;
    WaitFor([&] {
        differences = CompareBars(GrabFromScreen(dialog.GetChart()));
        return differences.empty();
    });
    return differences;
}

std::vector<wxString> NotesOf(const WeekOverviewDialog& dialog)
{
    std::vector<wxString> notes;
    for (const wxStaticText* note : dialog.GetNotes())
        notes.push_back(note->GetLabel());
    return notes;
}

class WeekOverviewDialogTest : public MainFrameTest {
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        m_previousAsker = ReplaceProgramPathAsker([this](wxWindow*, const wxString& message,
                                                         long style) {
            askedStyles.push_back(style);
            EXPECT_EQ(message, "Please select picture file name");
            return answer;
        });
    }

    void TearDown() override
    {
        ReplaceProgramPathAsker(m_previousAsker);
        MainFrameTest::TearDown();
    }

    // A dialog shown without its modal loop, so the test goes on while it is up.
    WeekOverviewDialog* ShowDialog(const Program& program)
    {
        auto* dialog = new WeekOverviewDialog(frame, ComputeWeekOverview(program));
        dialog->Show();
        WaitFor([dialog] { return dialog->IsShownOnScreen(); });
        return dialog;
    }

    // What the file dialog answers; "" cancels it.
    wxString answer;
    std::vector<long> askedStyles;

private:
    ProgramPathAsker m_previousAsker;
};

}  // namespace

TEST_F(WeekOverviewDialogTest, ViewMenuDrawsTheProgramAtTheHoursWithTheOverlapInRed)
{
    frame->Compose(kProgram);
    bool shown = false;
    wxTEST_DIALOG(frame->SelectMenu(&MainFrame::OnWeekOverview),
                  ExpectDialog<WeekOverviewDialog>([&](WeekOverviewDialog& dialog) {
                      shown = true;
                      EXPECT_EQ(dialog.GetTitle(), "Tavlin - Week Overview");
                      EXPECT_EQ(dialog.GetSize(), wxSize(640, 320));
                      EXPECT_EQ(NotesOf(dialog),
                                std::vector<wxString>{"Triggers starting at 12:00:00 and "
                                                      "13:00:00 overlap on Wednesday at 13:00:00."});
                      dialog.Show();
                      WaitFor([&] { return dialog.IsShownOnScreen(); });
                      EXPECT_EQ(ReadChartOnScreen(dialog), "");

                      // The chart follows the dialog's width.
                      const int narrowWidth = dialog.GetChart()->GetSize().x;
                      dialog.SetSize(wxSize(1000, 400));
                      EXPECT_TRUE(WaitFor([&] {
                          return dialog.GetChart()->GetSize().x >= narrowWidth + 300;
                      }));
                      EXPECT_EQ(ReadChartOnScreen(dialog), "");
                      dialog.Hide();
                      return wxID_CANCEL;
                  }));
    EXPECT_TRUE(shown);
}

TEST_F(WeekOverviewDialogTest, NeverSmallerThanItsContents)
{
    std::vector<ProgramTrigger> manyNotes(8, ProgramTrigger{0, 0, {}});
    WeekOverviewDialog* dialog = ShowDialog(manyNotes);
    ASSERT_EQ(dialog->GetNotes().size(), 6u);
    dialog->SetSize(wxSize(100, 100));
    Yield();
    const wxRect client(dialog->GetClientSize());
    EXPECT_GE(dialog->GetChart()->GetSize().x, dialog->GetChart()->GetBestSize().x);
    EXPECT_GE(dialog->GetChart()->GetSize().y, dialog->GetChart()->GetBestSize().y);
    for (const wxWindow* child : dialog->GetChildren())
        EXPECT_TRUE(client.Contains(child->GetRect()))
            << child->GetLabel() << " at " << child->GetRect().x << "," << child->GetRect().y
            << " " << child->GetSize().x << "x" << child->GetSize().y;
}

TEST_F(WeekOverviewDialogTest, SavePictureWritesThePngOfTheChartAsDrawn)
{
    WeekOverviewDialog* dialog = ShowDialog(kProgram);
    ASSERT_EQ(ReadChartOnScreen(*dialog), "");
    answer = ScratchPath("week.png");
    Click(dialog->GetSavePictureButton());
    ASSERT_EQ(askedStyles, std::vector<long>{wxFD_SAVE});

    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    wxImage picture;
    ASSERT_TRUE(picture.LoadFile(answer, wxBITMAP_TYPE_PNG));
    EXPECT_EQ(picture.GetSize(), dialog->GetChart()->GetClientSize());
    EXPECT_EQ(CompareBars(picture), "");
}

// A name without extension gets ".png"; an existing picture is replaced
// only after the question about it.
TEST_F(WeekOverviewDialogTest, SavePictureAddsThePngExtensionAndAsksBeforeReplacing)
{
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    WeekOverviewDialog* dialog = ShowDialog(kProgram);
    ASSERT_EQ(ReadChartOnScreen(*dialog), "");
    answer = ScratchPath("week");
    Click(dialog->GetSavePictureButton());
    EXPECT_FALSE(std::filesystem::exists(ScratchPath("week")));
    wxImage picture;
    ASSERT_TRUE(picture.LoadFile(ScratchPath("week.png"), wxBITMAP_TYPE_PNG));
    EXPECT_EQ(CompareBars(picture), "");

    const char kQuestion[] = "A file named \"week.png\" already exists. Do you want to replace it?";
    std::ofstream(ScratchPath("week.png"), std::ios::trunc) << "kept";
    wxTEST_DIALOG(Click(dialog->GetSavePictureButton()),
                  ExpectMessage(kQuestion, "Tavlin - Replace file?", wxICON_WARNING, wxID_NO));
    EXPECT_EQ(std::filesystem::file_size(ScratchPath("week.png")), 4u);
    wxTEST_DIALOG(Click(dialog->GetSavePictureButton()),
                  ExpectMessage(kQuestion, "Tavlin - Replace file?", wxICON_WARNING, wxID_YES));
    ASSERT_TRUE(picture.LoadFile(ScratchPath("week.png"), wxBITMAP_TYPE_PNG));
    EXPECT_EQ(askedStyles.size(), 3u);
}

TEST_F(WeekOverviewDialogTest, SavePictureThatCannotBeWrittenSaysSo)
{
    WeekOverviewDialog* dialog = ShowDialog(kProgram);
    answer = ScratchPath("no such folder/week.png");
    wxTEST_DIALOG(Click(dialog->GetSavePictureButton()),
                  ExpectMessage("Unable to save file. Please verify the path is valid and writable.",
                                "Tavlin - Save error", wxICON_ERROR));

    // Cancelling the file dialog writes nothing and says nothing.
    answer = "";
    Click(dialog->GetSavePictureButton());
    EXPECT_EQ(askedStyles.size(), 2u);
    EXPECT_TRUE(dialog->IsShown());
}

TEST_F(WeekOverviewDialogTest, CloseAndEscapeCloseIt)
{
    WeekOverviewDialog* dialog = ShowDialog(kProgram);
    EXPECT_EQ(dialog->GetCloseButton()->GetLabel(), "Close");
    Click(dialog->GetCloseButton());
    EXPECT_TRUE(WaitFor([dialog] { return !dialog->IsShown(); }));

    dialog->Show();
    WaitFor([dialog] { return dialog->IsShownOnScreen(); });
    wxKeyEvent escape(wxEVT_CHAR_HOOK);
    escape.m_keyCode = WXK_ESCAPE;
    escape.SetEventObject(dialog);
    dialog->GetEventHandler()->ProcessEvent(escape);
    EXPECT_TRUE(WaitFor([dialog] { return !dialog->IsShown(); }));
}

namespace {

// The rows, top to bottom, where the two pictures differ between columns
// `from` and `to`; empty when they do not.
std::pair<int, int> RowsThatDiffer(const wxImage& a, const wxImage& b, int from, int to)
{
    int top = -1, bottom = -1;
    for (int y = 0; y < a.GetHeight(); ++y) {
        for (int x = from; x < to; ++x) {
            if (At(a, x, y) != At(b, x, y)) {
                if (top < 0)
                    top = y;
                bottom = y;
                break;
            }
        }
    }
    return {top, bottom};
}

}  // namespace

// Each day's ON time is drawn at the right of that day's row: a program ON
// one hour on a single day changes the chart in that day's bar and, level
// with it, in that day's total, and nowhere else at the right.
TEST_F(WeekOverviewDialogTest, EachDaysTotalIsDrawnInItsOwnRow)
{
    const wxSize size(640, 240);
    WeekChart empty(frame, ComputeWeekOverview({}));
    empty.SetSize(size);
    const wxImage none = empty.Picture();
    for (size_t day = 0; day < kDaysInWeek; ++day) {
        const Program program = {{kHour, static_cast<uint8_t>(2 << day), {{true, kHour}}}};
        WeekChart chart(frame, ComputeWeekOverview(program));
        chart.SetSize(size);
        const wxImage drawn = chart.Picture();
        ASSERT_EQ(drawn.GetSize(), none.GetSize());
        // The bar lies at 01:00-02:00, in the left half; the total at the
        // right edge, beyond the last hours of the axis, where no bar is.
        const auto bar = RowsThatDiffer(drawn, none, 0, size.x / 2);
        const auto total = RowsThatDiffer(drawn, none, size.x * 4 / 5, size.x);
        ASSERT_GE(bar.first, 0) << DayName(day);
        ASSERT_GE(total.first, 0) << DayName(day);
        const int totalMiddle = (total.first + total.second) / 2;
        EXPECT_GE(totalMiddle, bar.first) << DayName(day);
        EXPECT_LE(totalMiddle, bar.second) << DayName(day);
    }
}

// However short an interval, its bar is drawn: one second of a day is far
// less than a pixel, and it still shows as one column in the ON colour.
TEST_F(WeekOverviewDialogTest, AOneSecondIntervalIsOnePixelWide)
{
    const Program program = {{6 * kHour, 0x04, {{true, 1000}}}};
    WeekChart chart(frame, ComputeWeekOverview(program));
    chart.SetSize(wxSize(640, 240));
    const wxImage drawn = chart.Picture();
    std::vector<int> onColumns;
    // 06:00 lies in the left half, away from the day's total at the right.
    for (int x = 0; x < drawn.GetWidth() / 2; ++x) {
        for (int y = 0; y < drawn.GetHeight(); ++y) {
            if (At(drawn, x, y) == kOn) {
                onColumns.push_back(x);
                break;
            }
        }
    }
    EXPECT_EQ(onColumns.size(), 1u);
}

namespace {

double Luminance(const wxColour& colour)
{
    const auto linear = [](unsigned char channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.Red()) + 0.7152 * linear(colour.Green()) +
           0.0722 * linear(colour.Blue());
}

double Contrast(const wxColour& a, const wxColour& b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

// ON, overlap and the chart's background are told apart by lightness, not
// hue alone (at least 3:1 each, as for graphics that carry meaning); the
// bars drawn in them are checked by the test above. With the focus, the
// chart shows a ring along its edges.
TEST_F(WeekOverviewDialogTest, TheChartsColoursDifferInLightnessAndItsFocusShows)
{
    frame->Compose(kProgram);
    wxTEST_DIALOG(frame->SelectMenu(&MainFrame::OnWeekOverview),
                  ExpectDialog<WeekOverviewDialog>([&](WeekOverviewDialog& dialog) {
                      dialog.Show();
                      WaitFor([&] { return dialog.IsShownOnScreen(); });
                      const wxImage picture = dialog.GetChart()->Picture();
                      const wxColour background(picture.GetRed(0, 0), picture.GetGreen(0, 0),
                                                picture.GetBlue(0, 0));
                      EXPECT_GE(Contrast(kOn, background), 3.0);
                      EXPECT_GE(Contrast(kOverlap, background), 3.0);
                      EXPECT_GE(Contrast(kOn, kOverlap), 3.0);

                      const auto corner = [&] {
                          const wxImage shown = GrabFromScreen(dialog.GetChart());
                          return wxColour(shown.GetRed(0, 0), shown.GetGreen(0, 0),
                                          shown.GetBlue(0, 0));
                      };
                      MoveFocusTo(dialog.GetChart());
                      EXPECT_TRUE(WaitFor([&] { return Contrast(corner(), background) >= 3.0; }))
                          << "no ring with the focus";
                      MoveFocusTo(dialog.FindWindow(wxID_CANCEL));
                      EXPECT_TRUE(WaitFor([&] { return corner() == background; }))
                          << "the ring stays without the focus";
                      dialog.Hide();
                      return wxID_CANCEL;
                  }));
}
