// The Week Overview dialog: its layout and Save Picture.
#include "week/week_overview_dialog.h"

#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/mstream.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "file/path_prompt.h"
#include "editor/control_description.h"
#include "file/picture_file.h"
#include "week/week_chart.h"
#include "window/window_fit.h"

const char WeekOverviewDialog::kTitle[] = "Tavlin - Week Overview";

namespace {

const wxSize kFirstSize(640, 320);

// The picture as a PNG file's bytes; empty when it cannot be encoded.
std::string EncodePng(const wxImage& picture)
{
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    wxMemoryOutputStream stream;
    if (!picture.IsOk() || !picture.SaveFile(stream, wxBITMAP_TYPE_PNG))
        return std::string();
    std::string bytes(static_cast<size_t>(stream.GetLength()), '\0');
    stream.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

}  // namespace

WeekOverviewDialog::WeekOverviewDialog(wxWindow* parent, const WeekOverview& overview)
    : wxDialog(parent, wxID_ANY, kTitle, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "weekOverview")
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);

    m_chart = new WeekChart(this, overview);
    sizer->Add(m_chart, wxSizerFlags(1).Expand().Border(wxALL, FromDIP(5)));

    for (const std::string& note : overview.notes) {
        m_notes.push_back(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(note)));
        sizer->Add(m_notes.back(), wxSizerFlags().Border(wxLEFT | wxRIGHT, FromDIP(10)));
    }

    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    m_savePictureButton = new wxButton(this, wxID_ANY, "Save Picture...");
    buttonRow->Add(m_savePictureButton, wxSizerFlags().Border(wxALL, FromDIP(5)));
    buttonRow->AddStretchSpacer();
    // The cancel identifier lets the toolkit close the dialog on the button
    // and on Escape alike.
    m_closeButton = new wxButton(this, wxID_CANCEL, "Close");
    buttonRow->Add(m_closeButton, wxSizerFlags().Border(wxALL, FromDIP(5)));
    sizer->Add(buttonRow, wxSizerFlags().Expand().Border(wxTOP, FromDIP(5)));

    // Never smaller than the contents need, and at first at least as big as
    // a week needs to be read at a glance.
    SetSizer(sizer);
    SetSize(FromDIP(kFirstSize));
    KeepAroundControls(this);
    CentreOnParent();
    SetAccessibleRole(this, AccessibleRole::kDialog);

    m_savePictureButton->Connect(wxEVT_COMMAND_BUTTON_CLICKED,
                                 wxCommandEventHandler(WeekOverviewDialog::OnSavePicture), nullptr,
                                 this);
}

WeekOverviewDialog::~WeekOverviewDialog()
{
    m_savePictureButton->Disconnect(wxEVT_COMMAND_BUTTON_CLICKED,
                                    wxCommandEventHandler(WeekOverviewDialog::OnSavePicture),
                                    nullptr, this);
}

void WeekOverviewDialog::OnSavePicture(wxCommandEvent&)
{
    const wxString path = AskPicturePath(this, "Please select picture file name");
    if (path.empty())
        return;
    const std::string bytes = EncodePng(m_chart->Picture());
    if (!bytes.empty() && WritePictureFile(path, bytes))
        return;
    wxMessageDialog error(this, "Unable to save file. Please verify the path is valid and writable.",
                          "Tavlin - Save error", wxOK | wxICON_ERROR);
    error.ShowModal();
}
