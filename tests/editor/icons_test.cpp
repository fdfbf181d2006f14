// The delete and add icons: their pictures, and that a button really shows
// them on the screen.
#include <wx/bmpbuttn.h>
#include <wx/image.h>

#include "editor/icons.h"
#include "editor/trigger_rtc.h"
#include "tests/support/gui_test.h"
#include "tests/support/screen_grab.h"

namespace {

// Compares the delete and add icons pixel by pixel with pictures written as runs, then checks that
// the same colours reach the screen on two buttons. Expected unrolls the runs into a grid of
// letters, and ExpectPicture walks that grid beside the bitmap. The button test takes its target
// counts from the icons themselves and looks for the same counts in screen grabs. ColourOf ties
// letters to exact RGB values for all these checks. Both ends of a run belong to it, so {2, 4,
// 'x'} colours columns 2, 3 and 4.
struct Run {
    int first;
    int last;
    char colour;  // 'x' red, 'b' blue, 'l' light blue
};

// Each picture as runs of coloured columns per row; the rest is transparent.
using Picture = std::vector<std::pair<std::vector<int>, std::vector<Run>>>;

// The cross is the same upside down, so each entry serves a row and its mirror, two numbers that
// add up to 15.
const Picture kDeletePicture = {
    {{2, 13}, {{2, 4, 'x'}, {11, 13, 'x'}}},
    {{3, 12}, {{2, 5, 'x'}, {10, 13, 'x'}}},
    {{4, 11}, {{2, 6, 'x'}, {9, 13, 'x'}}},
    {{5, 10}, {{3, 12, 'x'}}},
    {{6, 9}, {{4, 11, 'x'}}},
    {{7, 8}, {{5, 10, 'x'}}},
};

// Rows with equal content share an entry, so 10 stands beside 4 and 5. Rows 0, 1, 14 and 15 are in
// no entry and stay transparent.
const Picture kAddPicture = {
    {{2}, {{6, 8, 'l'}, {9, 9, 'b'}}},
    {{3, 11, 12, 13}, {{6, 6, 'l'}, {7, 9, 'b'}}},
    {{4, 5, 10}, {{6, 9, 'b'}}},
    {{6}, {{2, 5, 'l'}, {6, 10, 'b'}, {11, 13, 'l'}}},
    {{7, 8}, {{2, 2, 'l'}, {3, 13, 'b'}}},
    {{9}, {{2, 13, 'b'}}},
};

// The default serves 'l' but also takes any other letter, even '.', so callers must deal with
// transparent pixels first.
wxColour ColourOf(char code)
{
    switch (code) {
    case 'x': return wxColour(0xCD, 0x13, 0x13);
    case 'b': return wxColour(0x18, 0xAB, 0xFF);
    default: return wxColour(0x6A, 0xC9, 0xFF);
    }
}

// '.' for transparent, else the colour code expected at each pixel.
std::vector<std::string> Expected(const Picture& picture)
{
    // Rows and columns index this grid unchecked, so a picture must stay within 0 to 15.
    std::vector<std::string> rows(16, std::string(16, '.'));
    for (const auto& [rowNumbers, runs] : picture)
        for (int row : rowNumbers)
            for (const Run& run : runs)
                for (int column = run.first; column <= run.last; ++column)
                    rows[static_cast<size_t>(row)][static_cast<size_t>(column)] = run.colour;
    return rows;
}

void ExpectPicture(const wxBitmap& icon, const Picture& picture)
{
    // A wrong size ends this function here, before the loops read pixels by fixed coordinates.
    ASSERT_EQ(icon.GetWidth(), 16);
    ASSERT_EQ(icon.GetHeight(), 16);
    const wxImage image = icon.ConvertToImage();
    const auto expected = Expected(picture);
    for (int y = 0; y < 16; ++y) {
        const std::string& expectedRow = expected[static_cast<size_t>(y)];
        for (int x = 0; x < 16; ++x) {
            const char expectedColour = expectedRow[static_cast<size_t>(x)];
            // A bitmap may carry its transparency as alpha or as a mask colour, and either counts.
            // Only alpha 0 is transparent; a half-transparent pixel must match a colour.
            const bool transparent = (image.HasAlpha() && image.GetAlpha(x, y) == 0) ||
                                     (image.HasMask() && image.GetRed(x, y) == image.GetMaskRed() &&
                                      image.GetGreen(x, y) == image.GetMaskGreen() &&
                                      image.GetBlue(x, y) == image.GetMaskBlue());
            if (expectedColour == '.') {
                EXPECT_TRUE(transparent) << "pixel " << x << "," << y;
            } else {
                EXPECT_FALSE(transparent) << "pixel " << x << "," << y;
                const wxColour colour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
                EXPECT_EQ(colour, ColourOf(expectedColour)) << "pixel " << x << "," << y;
            }
        }
    }
}

// Only exact matches count, so a pixel blended with the background or scaled to another shade is
// missed.
int CountPixels(const wxImage& image, const wxColour& colour)
{
    int count = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)) == colour)
                ++count;
    return count;
}

// The icon colours of a screen grab as letters, for failure messages.
std::string Sketch(const wxImage& image)
{
    // The leading newline puts the first row on its own line, so the columns line up in the
    // message.
    std::string text = "\n";
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            const wxColour colour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
            char code = '.';
            for (char candidate : {'x', 'b', 'l'})
                if (colour == ColourOf(candidate))
                    code = candidate;
            text += code;
        }
        text += '\n';
    }
    return text;
}


}  // namespace

TEST(IconsTest, DeleteIconIsTheRedCross)
{
    ExpectPicture(DeleteIcon(), kDeletePicture);
}

TEST(IconsTest, AddIconIsTheBluePlus)
{
    ExpectPicture(AddIcon(), kAddPicture);
}

TEST_F(MainFrameTest, IconButtonsShowTheirWholeIconOnScreen)
{
    // With an interval, so that + shows the plain plus.
    TriggerRTC* trigger = frame->m_triggerColumn->AppendTrigger(0, 0xFE);
    trigger->AddInterval(true, 60'000);
    frame->SortTriggers();
    Yield();
    ASSERT_EQ(trigger->m_deleteButton->GetSize(), wxSize(20, 20));
    ASSERT_EQ(trigger->m_addIntervalButton->GetSize(), wxSize(20, 20));

    const int redPixels = CountPixels(DeleteIcon().ConvertToImage(), ColourOf('x'));
    const int bluePixels = CountPixels(AddIcon().ConvertToImage(), ColourOf('b'));
    ASSERT_EQ(redPixels, 96);
    EXPECT_TRUE(WaitFor([&] {
        return CountPixels(GrabFromScreen(trigger->m_deleteButton), ColourOf('x')) == redPixels &&
               CountPixels(GrabFromScreen(trigger->m_addIntervalButton), ColourOf('b')) == bluePixels;
    }));
    EXPECT_EQ(CountPixels(GrabFromScreen(trigger->m_deleteButton), ColourOf('x')), redPixels)
        << Sketch(GrabFromScreen(trigger->m_deleteButton));
    EXPECT_EQ(CountPixels(GrabFromScreen(trigger->m_addIntervalButton), ColourOf('b')), bluePixels)
        << Sketch(GrabFromScreen(trigger->m_addIntervalButton));
}

// The + of a trigger without intervals shows its mark by shape, not by
// colour alone: the plus with a red disc in its corner, on the screen; the
// mark goes with the first interval.
TEST_F(MainFrameTest, ThePlusOfAnEmptyTriggerShowsItsMark)
{
    frame->Compose({{0, 0xFE, {}}});
    TriggerRTC* trigger = frame->m_triggers.front();
    const int markPixels = CountPixels(MarkedAddIcon().ConvertToImage(), ColourOf('x'));
    ASSERT_GT(markPixels, 20);
    ASSERT_EQ(CountPixels(AddIcon().ConvertToImage(), ColourOf('x')), 0);
    EXPECT_TRUE(WaitFor([&] {
        return CountPixels(GrabFromScreen(trigger->m_addIntervalButton), ColourOf('x')) ==
               markPixels;
    })) << Sketch(GrabFromScreen(trigger->m_addIntervalButton));
    Click(trigger->m_addIntervalButton);
    EXPECT_TRUE(WaitFor([&] {
        return CountPixels(GrabFromScreen(trigger->m_addIntervalButton), ColourOf('x')) == 0;
    })) << Sketch(GrabFromScreen(trigger->m_addIntervalButton));
}

// The sizes a screen's scale asks for are the same shapes drawn larger:
// within the same margin of an eighth of the icon, as many pixels of the
// icon's colour as the 16-pixel picture scaled (give or take a staircase
// edge), and nothing cut off. (The add icon's one-pixel highlights become
// one or two pixels wide at 24, so only its main colour is counted.)
TEST(IconsTest, EachSizeIsTheSamePictureWholeAndScaled)
{
    struct Icon {
        const char* name;
        wxBitmapBundle bundle;
        char colour;
    };
    const Icon icons[] = {{"delete", DeleteIcons(), 'x'}, {"add", AddIcons(), 'b'}};
    for (const Icon& icon : icons) {
        const wxImage design = icon.bundle.GetBitmap(wxSize(16, 16)).ConvertToImage();
        const int designPixels = CountPixels(design, ColourOf(icon.colour));
        for (const int size : {16, 24, 32, 48}) {
            const wxImage image = icon.bundle.GetBitmap(wxSize(size, size)).ConvertToImage();
            ASSERT_EQ(image.GetSize(), wxSize(size, size)) << icon.name << " at " << size;
            int left = size, top = size, right = -1, bottom = -1;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    if (image.GetAlpha(x, y) != 0) {
                        left = std::min(left, x);
                        top = std::min(top, y);
                        right = std::max(right, x);
                        bottom = std::max(bottom, y);
                    }
            EXPECT_EQ(wxRect(left, top, right - left + 1, bottom - top + 1),
                      wxRect(size / 8, size / 8, size * 3 / 4, size * 3 / 4))
                << icon.name << " at " << size;
            const double scaled = designPixels * (size / 16.0) * (size / 16.0);
            EXPECT_NEAR(CountPixels(image, ColourOf(icon.colour)), scaled, scaled * 0.1)
                << icon.name << " at " << size << "\n" << Sketch(image);
        }
    }
}
