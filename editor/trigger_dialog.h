// Insert > Clock Trigger: the dialog in which the user picks the weekdays and
// the start time of a new trigger.
#pragma once

#include <wx/dialog.h>

class TriggerRTC;
class wxButton;
class wxStdDialogButtonSizer;

class TriggerDialog : public wxDialog {
public:
    TriggerDialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                  const wxSize& size, long style);
    ~TriggerDialog() override;

    wxStdDialogButtonSizer* m_buttonSizer = nullptr;
    wxButton* m_okButton = nullptr;
    wxButton* m_cancelButton = nullptr;
    // Days and start time of the new trigger; it reports edits to the main
    // window like any trigger panel.
    TriggerRTC* m_trigger = nullptr;
};
