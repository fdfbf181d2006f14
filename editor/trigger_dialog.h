// Insert > Clock Trigger: the dialog in which the user picks the weekdays and
// the start time of a new trigger.
#pragma once

#include <wx/dialog.h>

class TriggerColumnHost;
class TriggerRTC;
class wxButton;
class wxStdDialogButtonSizer;

class TriggerDialog : public wxDialog {
public:
    // The dialog's trigger panel reports its edits to `column`, the main
    // window's trigger column, like any trigger panel.
    TriggerDialog(wxWindow* parent, TriggerColumnHost& column, wxWindowID id,
                  const wxString& title, const wxPoint& pos, const wxSize& size, long style);
    ~TriggerDialog() override;

    // OK, also from Enter: a time still being typed is read first, and a
    // refused one keeps the dialog open with the focus back in the time.
    virtual void OnOK(wxCommandEvent& event);

    wxStdDialogButtonSizer* m_buttonSizer = nullptr;
    wxButton* m_okButton = nullptr;
    wxButton* m_cancelButton = nullptr;
    // Days and start time of the new trigger.
    TriggerRTC* m_trigger = nullptr;
};
