// A text button as small as its labels allow.
#pragma once

#include <wx/button.h>

// The padding GTK themes give buttons leaves no room for a label in the
// design's small buttons, so this button drops most of it. It keeps the
// design's size while its labels fit, and grows where they need more (larger
// text). It is as wide as the longest label it shows, so it keeps its width
// when the label changes.
class CompactButton : public wxButton {
public:
    CompactButton(wxWindow* parent, const wxString& label, const wxString& longestLabel,
                  const wxSize& designSize);

protected:
    wxSize DoGetBestSize() const override;

private:
    wxString m_longestLabel;
    wxSize m_designSize;
};
