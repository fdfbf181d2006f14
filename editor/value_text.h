// Time and length texts wide enough for the values they hold.
#pragma once

#include <wx/string.h>

class wxTextCtrl;

// The longest start time users commonly type; the editor itself writes
// shorter ones ("23:59:59").
extern const char kLongestStartTimeText[];
// The longest length the editor writes: the largest duration it holds.
extern const char kLongestLengthText[];

// Makes the text control at least wide enough to show `text` whole, without
// scrolling, and high enough for its characters. Measured in the control's
// own font, so it holds at any text size.
void WidenToShow(wxTextCtrl* control, const wxString& text);
