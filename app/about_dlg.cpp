// The About box.
#include "app/about_dlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "editor/control_description.h"
#include "window/window_fit.h"

// Builds a modal box from a text and an OK button, fits the window around them, and hands the same
// text to accessibility tools.
const char AboutDlg::kWebAddress[] = "https://tavlin.example/";

AboutDlg::AboutDlg(wxWindow* parent, wxWindowID id, const wxString& title, const wxString& body)
    : wxDialog(parent, id, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE,
               "AboutDlg")
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, body, wxDefaultPosition, wxDefaultSize,
                                wxALIGN_CENTRE),
               1, wxALL | wxALIGN_CENTER, FromDIP(15));
    // The stock wxID_OK id makes wxDialog close itself on a click, so no handler is connected.
    sizer->Add(new wxButton(this, wxID_OK, "OK"), 0, wxBOTTOM | wxALIGN_CENTER, FromDIP(10));
    SetSizer(sizer);
    // Runs after both Adds, since it fits the window to them and makes that its minimum size.
    sizer->SetSizeHints(this);
    KeepAroundControls(this);
    // Read out with the title when the dialog opens.
    SetAccessibleRole(this, AccessibleRole::kDialog);
    DescribeWindow(this, body);
}

AboutDlg::~AboutDlg() = default;
