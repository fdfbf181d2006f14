// The small icon buttons of interval rows and trigger panels.
#include "editor/icon_button.h"

#include "editor/button_style.h"

IconButton::IconButton(wxWindow* parent, const wxBitmapBundle& icon)
    : wxBitmapButton(parent, wxID_ANY, icon, wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW)
{
    SetInitialSize(FromDIP(wxSize(20, 20)));
    MakeButtonTight(this, 0);
}
