// View > Week Overview: the week chart, the notes under it, and Save Picture.
#pragma once

#include <string>
#include <vector>

#include <wx/dialog.h>

#include "week/week_overview.h"

// The constructor builds the controls from a finished overview; saving draws the chart again, at
// its current size, into a PNG.
class WeekChart;
class wxButton;
class wxStaticText;

class WeekOverviewDialog : public wxDialog {
public:
    static const char kTitle[];

    WeekOverviewDialog(wxWindow* parent, const WeekOverview& overview);
    ~WeekOverviewDialog() override;

    WeekChart* GetChart() const { return m_chart; }
    const std::vector<wxStaticText*>& GetNotes() const { return m_notes; }
    wxButton* GetSavePictureButton() const { return m_savePictureButton; }
    wxButton* GetCloseButton() const { return m_closeButton; }

    // A cancelled path prompt ends silently; a failed encoding or write shows an error box.
    virtual void OnSavePicture(wxCommandEvent& event);

protected:
    // Child windows of the dialog, which destroys them; never delete these pointers.
    WeekChart* m_chart = nullptr;
    std::vector<wxStaticText*> m_notes;
    wxButton* m_savePictureButton = nullptr;
    wxButton* m_closeButton = nullptr;
};
