// Help > About: product name, version and the maker's web address.
#pragma once

#include <wx/dialog.h>

class AboutDlg : public wxDialog {
public:
    static const char kWebAddress[];

    AboutDlg(wxWindow* parent, wxWindowID id, const wxString& title, const wxString& body);
    ~AboutDlg() override;
};
