// Time and length texts wide enough for the values they hold.
#include "editor/value_text.h"

#include <algorithm>

#include <wx/textctrl.h>

const char kLongestStartTimeText[] = "12:59:59 pm";
const char kLongestLengthText[] = "49d 17:02:47.295";

void WidenToShow(wxTextCtrl* control, const wxString& text)
{
    // The text cursor after the last character takes a pixel of its own; the
    // control scrolls the text by that much when it has no room for it.
    constexpr int kCursorWidth = 2;
    // The frame around the text (border and padding) is the same for every
    // text control, and measuring it makes the toolkit lay a text out, which
    // added up when a long program was opened: it is measured once.
    static const int frameWidth = control->GetSizeFromText(wxString()).x;
    const int width = control->GetTextExtent(text).x + frameWidth + kCursorWidth;
    // The toolkit's own height for a text leaves less room the larger the
    // text is, and cuts the characters off at the top and bottom; a line of
    // text needs its height and the control's frame around it (border and
    // padding: 10 pixels in common themes, as at the default text size).
    constexpr int kFrameHeight = 10;
    const int height = control->GetCharHeight() + kFrameHeight;
    const wxSize minimum = control->GetMinSize();
    control->SetMinSize(wxSize(std::max(width, minimum.x), std::max(height, minimum.y)));
}
