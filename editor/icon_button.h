// A small bitmap button that shows its whole icon.
#pragma once

#include <wx/bmpbuttn.h>

// 20 x 20 pixels leave no room for a 16 x 16 icon inside the padding that
// GTK themes give buttons, so this button drops the padding. The size is in
// pixels of a 96-DPI screen: on Windows, where the toolkit counts the
// screen's own pixels, it grows with the screen's scale, and the icon is
// taken at the size that fills it.
class IconButton : public wxBitmapButton {
public:
    IconButton(wxWindow* parent, const wxBitmapBundle& icon);
};
