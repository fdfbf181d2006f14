// The insert-trigger dialog: one trigger panel without its column controls,
// above OK and Cancel.
#include "editor/trigger_dialog.h"

#include <wx/button.h>
#include <wx/sizer.h>

#include "editor/control_description.h"
#include "window/window_fit.h"
#include "editor/trigger_rtc.h"

TriggerDialog::TriggerDialog(wxWindow* parent, TriggerColumnHost& column, wxWindowID id,
                             const wxString& title, const wxPoint& pos, const wxSize& size,
                             long style)
    : wxDialog(parent, id, title, pos, size, style)
{
    auto* mainSizer = new wxBoxSizer(wxVERTICAL);

    m_trigger = new TriggerRTC(this, column, wxEmptyString, 0, false, wxID_ANY,
                               wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    mainSizer->Add(m_trigger, 1, wxEXPAND | wxALL, FromDIP(5));

    m_buttonSizer = new wxStdDialogButtonSizer();
    m_okButton = new wxButton(this, wxID_OK);
    // Enter in the time or on a day box inserts the trigger.
    m_okButton->SetDefault();
    m_buttonSizer->AddButton(m_okButton);
    m_cancelButton = new wxButton(this, wxID_CANCEL);
    m_buttonSizer->AddButton(m_cancelButton);
    m_buttonSizer->Realize();
    mainSizer->Add(m_buttonSizer, 0, wxEXPAND | wxALL, FromDIP(5));

    SetSizer(mainSizer);
    Layout();
    // The size the dialog is created with is kept where its controls fit.
    KeepAroundControls(this);
    SetAccessibleRole(this, AccessibleRole::kDialog);
    // The time is what every user types first; the days follow on Tab.
    m_trigger->m_timeText->SetFocus();
    m_trigger->m_timeText->SelectAll();

    m_okButton->Connect(wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(TriggerDialog::OnOK),
                        nullptr, this);
}

TriggerDialog::~TriggerDialog()
{
    m_okButton->Disconnect(wxEVT_COMMAND_BUTTON_CLICKED,
                           wxCommandEventHandler(TriggerDialog::OnOK), nullptr, this);
}

void TriggerDialog::OnOK(wxCommandEvent& event)
{
    // Enter or a shortcut leaves the focus in the text, which then reads
    // nothing on its own.
    if (m_trigger->m_timeText->CommitPendingEdit())
        event.Skip();
}
