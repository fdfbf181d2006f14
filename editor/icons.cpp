// The icons as XPM pictures; "." is transparent.
#include "editor/icons.h"

#include <wx/image.h>

namespace {

// clang-format off
const char* const kDeleteXpm[] = {
    "16 16 2 1",
    ". c None",
    "x c #CD1313",
    "................",
    "................",
    "..xxx......xxx..",
    "..xxxx....xxxx..",
    "..xxxxx..xxxxx..",
    "...xxxxxxxxxx...",
    "....xxxxxxxx....",
    ".....xxxxxx.....",
    ".....xxxxxx.....",
    "....xxxxxxxx....",
    "...xxxxxxxxxx...",
    "..xxxxx..xxxxx..",
    "..xxxx....xxxx..",
    "..xxx......xxx..",
    "................",
    "................",
};

// The header "16 16 3 1" gives width, height, number of colours and characters per pixel, so three
// colour lines and then 16 rows of 16 characters must follow. A new shade needs its own colour
// line and a higher third number.
const char* const kAddXpm[] = {
    "16 16 3 1",
    ". c None",
    "b c #18ABFF",
    "l c #6AC9FF",
    "................",
    "................",
    "......lllb......",
    "......lbbb......",
    "......bbbb......",
    "......bbbb......",
    "..llllbbbbblll..",
    "..lbbbbbbbbbbb..",
    "..lbbbbbbbbbbb..",
    "..bbbbbbbbbbbb..",
    "......bbbb......",
    "......lbbb......",
    "......lbbb......",
    "......lbbb......",
    "................",
    "................",
};
// clang-format on

}  // namespace

// Builds the bitmap on each call rather than in a static object, because wxWidgets must be
// initialised before a bitmap is made.
wxBitmap DeleteIcon()
{
    return wxBitmap(kDeleteXpm);
}

wxBitmap AddIcon()
{
    return wxBitmap(kAddXpm);
}
