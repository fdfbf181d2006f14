// The small icon buttons of interval rows and trigger panels.
#include "editor/icon_button.h"

IconButton::IconButton(wxWindow* parent, const wxBitmap& icon)
    : wxBitmapButton(parent, wxID_ANY, icon, wxDefaultPosition, wxSize(20, 20), wxBU_AUTODRAW)
{
#ifdef __WXGTK3__
    GTKApplyCssStyle("button { padding: 0; min-width: 0; min-height: 0; }");
#endif
}
