// The interval row: state button, duration text and delete button.
#include "editor/interval.h"

#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "editor/control_description.h"
#include "editor/compact_button.h"
#include "editor/icon_button.h"
#include "editor/icons.h"
#include "editor/trigger_rtc.h"
#include "editor/value_text.h"
#include "program/program_problems.h"

namespace {

const char kLengthDescription[] = "Length, e.g. 90 s, 1.5 min or 1:30:00";

}  // namespace

Interval::Interval(wxWindow* parent, bool state, uint32_t duration, wxWindowID id,
                   const wxPoint& pos, const wxSize& size, long style)
    : wxPanel(parent, id, pos, size, style)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0),
             1, wxALL, 0);
    m_stateButton = new CompactButton(this, "OFF", "OFF", wxSize(35, 20));
    DescribeControl(m_stateButton, "Switches this interval between ON and OFF");
    row->Add(m_stateButton, 0, wxALL | wxALIGN_CENTER_VERTICAL, 0);
    m_durationText = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                    wxDefaultSize, 0);
    DescribeControl(m_durationText, kLengthDescription);
    WidenToShow(m_durationText, kLongestLengthText);
    row->Add(m_durationText, 0, wxLEFT | wxRIGHT | wxALIGN_CENTER_VERTICAL, 5);
    m_deleteButton = new IconButton(this, DeleteIcon());
    DescribeControl(m_deleteButton, "Delete this interval");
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

void Interval::SetInterval(bool state, uint32_t duration)
{
    m_state = state;
    ShowState();
    m_time.Set(duration);
    ShowDuration();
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
    ReadDurationText();
}

bool Interval::HasPendingDurationEdit() const
{
    return m_durationText->GetValue() != wxString::FromUTF8(m_time.Format());
}

void Interval::ReadDurationText()
{
    if (m_readingDurationText)
        return;
    m_readingDurationText = true;
    if (m_time.Parse(m_durationText->GetValue().utf8_str())) {
        SetModified(true);
    } else {
        wxMessageDialog box(this, "Invalid interval", "Tavlin - Invalid time", wxOK | wxICON_ERROR);
        box.ShowModal();
    }
    ShowDuration();
    m_readingDurationText = false;
}

void Interval::OnDeleteInterval(wxCommandEvent&)
{
    auto* trigger = dynamic_cast<TriggerRTC*>(GetParent());
    if (!trigger)
        return;
    trigger->SetModified(true);
    trigger->RemoveInterval(this);
}

// Unchanged labels and texts are left alone: a program shown again after Undo
// touches only what differs.
void Interval::ShowState()
{
    const wxString label = m_state ? "ON" : "OFF";
    if (m_stateButton->GetLabel() != label)
        m_stateButton->SetLabel(label);
}

void Interval::ShowDuration()
{
    const wxString shown = wxString::FromUTF8(m_time.Format());
    if (m_durationText->GetValue() != shown)
        m_durationText->ChangeValue(shown);
    ShowProblem(m_durationText, kLengthDescription,
                wxString::FromUTF8(IntervalLengthProblem(m_time.Get())));
}
