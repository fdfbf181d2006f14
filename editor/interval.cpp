// The interval row: state button, duration text and delete button.
#include "editor/interval.h"

#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "editor/compact_button.h"
#include "editor/icon_button.h"
#include "editor/icons.h"
#include "editor/trigger_rtc.h"
#include "editor/value_text.h"

Interval::Interval(wxWindow* parent, bool state, uint32_t duration, wxWindowID id,
                   const wxPoint& pos, const wxSize& size, long style)
    : wxPanel(parent, id, pos, size, style)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0),
             1, wxALL, 0);
    m_stateButton = new CompactButton(this, "OFF", "OFF", wxSize(35, 20));
    row->Add(m_stateButton, 0, wxALL | wxALIGN_CENTER_VERTICAL, 0);
    m_durationText = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                    wxDefaultSize, 0);
    WidenToShow(m_durationText, kLongestLengthText);
    row->Add(m_durationText, 0, wxLEFT | wxRIGHT | wxALIGN_CENTER_VERTICAL, 5);
    m_deleteButton = new IconButton(this, DeleteIcon());
    row->Add(m_deleteButton, 0, wxALL | wxALIGN_CENTER_VERTICAL, 0);
    SetSizer(row);
    Layout();
    row->Fit(this);

    m_stateButton->Connect(wxEVT_COMMAND_BUTTON_CLICKED,
                           wxCommandEventHandler(Interval::OnToggleState), nullptr, this);
    m_durationText->Connect(wxEVT_KILL_FOCUS, wxFocusEventHandler(Interval::OnDurationKillFocus),
                            nullptr, this);
    m_deleteButton->Connect(wxEVT_COMMAND_BUTTON_CLICKED,
                            wxCommandEventHandler(Interval::OnDeleteInterval), nullptr, this);

    m_time.Set(duration);
    ShowDuration();
    m_state = state;
    ShowState();
}

Interval::~Interval()
{
    m_stateButton->Disconnect(wxEVT_COMMAND_BUTTON_CLICKED,
                              wxCommandEventHandler(Interval::OnToggleState), nullptr, this);
    m_durationText->Disconnect(wxEVT_KILL_FOCUS,
                               wxFocusEventHandler(Interval::OnDurationKillFocus), nullptr, this);
    m_deleteButton->Disconnect(wxEVT_COMMAND_BUTTON_CLICKED,
                               wxCommandEventHandler(Interval::OnDeleteInterval), nullptr, this);
}

void Interval::SetModified(bool modified)
{
    if (auto* trigger = dynamic_cast<TriggerRTC*>(GetParent()))
        trigger->SetModified(modified);
}

void Interval::OnToggleState(wxCommandEvent&)
{
    m_state = !m_state;
    ShowState();
    SetModified(true);
}

void Interval::OnDurationKillFocus(wxFocusEvent& event)
{
    // The toolkit needs the focus change itself to go on.
    event.Skip();
    if (m_time.Parse(m_durationText->GetValue().utf8_str())) {
        SetModified(true);
    } else {
        wxMessageDialog box(this, "Invalid interval", "Tavlin - Invalid time", wxOK | wxICON_ERROR);
        box.ShowModal();
    }
    ShowDuration();
}

void Interval::OnDeleteInterval(wxCommandEvent&)
{
    auto* trigger = dynamic_cast<TriggerRTC*>(GetParent());
    if (!trigger)
        return;
    trigger->SetModified(true);
    trigger->RemoveInterval(this);
}

void Interval::ShowState()
{
    m_stateButton->SetLabel(m_state ? "ON" : "OFF");
}

void Interval::ShowDuration()
{
    m_durationText->ChangeValue(wxString::FromUTF8(m_time.Format()));
}
