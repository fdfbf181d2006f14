// A text button as small as its labels allow.
#include "editor/compact_button.h"

#include "editor/button_style.h"

CompactButton::CompactButton(wxWindow* parent, const wxString& label,
                             const wxString& longestLabel, const wxSize& designSize)
    : wxButton(parent, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT),
      m_longestLabel(longestLabel),
      m_designSize(designSize)
{
    MakeButtonTight(this, 3);
    SetInitialSize(designSize);
    // The size given above is a starting point, not a limit.
    SetMinSize(wxDefaultSize);
}

wxSize CompactButton::DoGetBestSize() const
{
    wxSize best = wxButton::DoGetBestSize();
    best.x += GetTextExtent(m_longestLabel).x - GetTextExtent(GetLabel()).x;
    best.IncTo(m_designSize);
    return best;
}
