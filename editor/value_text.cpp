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
    const int width = control->GetSizeFromText(text).x + kCursorWidth;
    const wxSize minimum = control->GetMinSize();
    control->SetMinSize(wxSize(std::max(width, minimum.x), minimum.y));
}
