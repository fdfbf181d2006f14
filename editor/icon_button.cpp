// The small icon buttons of interval rows and trigger panels.
#include "editor/icon_button.h"

IconButton::IconButton(wxWindow* parent, const wxBitmapBundle& icon)
    : wxBitmapButton(parent, wxID_ANY, icon, wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW)
{
    SetInitialSize(FromDIP(wxSize(20, 20)));
#ifdef __WXGTK3__
    GTKApplyCssStyle("button { padding: 0; min-width: 0; min-height: 0; }");
#endif
}
