// A small bitmap button that shows its whole icon.
#pragma once

#include <wx/bmpbuttn.h>

// 20 x 20 pixels leave no room for a 16 x 16 icon inside the padding that
// GTK themes give buttons, so this button drops the padding.
class IconButton : public wxBitmapButton {
public:
    IconButton(wxWindow* parent, const wxBitmap& icon);
};
