// The interval row: state button, duration text and delete button.
#include "editor/interval.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "editor/control_description.h"
#include "editor/compact_button.h"
#include "editor/icon_button.h"
#include "editor/icons.h"
#include "editor/interval_host.h"
#include "editor/value_text.h"
#include "program/program_problems.h"

namespace {

const ValueTextKind kLengthKind = {"Length, e.g. 90 s, 1.5 min or 1:30:00", kLongestLengthText,
                                    "Invalid interval",
                                    "Type a length with a unit, such as 90 s, 2 min or 1:30:00.",
                                    IntervalLengthProblem};

}  // namespace

// Builds the controls first, then connects the handlers, and fills in the values last, because
// ShowState and ShowValue write to controls that must already exist. The host is kept by
// reference, so it must outlive the row.
Interval::Interval(wxWindow* parent, IntervalHost& host, bool state, uint32_t duration,
                   wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxPanel(parent, id, pos, size, style), m_host(host)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* spacer =
        new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0);
    // Only the spacer has a stretch factor, so it takes all spare width and pushes the three
    // controls to the right edge.
    row->Add(spacer, 1, wxALL, 0);
    m_stateButton = new CompactButton(this, "OFF", "OFF", FromDIP(wxSize(35, 20)));
    DescribeControl(m_stateButton, "Switches this interval between ON and OFF");
    SetAccessibleRole(m_stateButton, AccessibleRole::kToggleButton);
    row->Add(m_stateButton, 0, wxALL | wxALIGN_CENTER_VERTICAL, 0);
    // The text works on m_time itself; the callback passes an edit made there on to the host.
    m_durationText = new ValueText(this, m_time, kLengthKind, [this] { SetModified(true); });
    row->Add(m_durationText, 0, wxLEFT | wxRIGHT | wxALIGN_CENTER_VERTICAL, FromDIP(5));
    m_deleteButton = new IconButton(this, DeleteIcons());
    DescribeControl(m_deleteButton, "Delete this interval");
    row->Add(m_deleteButton, 0, wxALL | wxALIGN_CENTER_VERTICAL, 0);
    SetSizer(row);
    // Fitting gives the row its size, and it lays itself out in it.
    row->Fit(this);
    SetAccessibleRole(this, AccessibleRole::kGrouping);
    KeepFromLabelling(spacer);

    m_stateButton->Connect(wxEVT_COMMAND_BUTTON_CLICKED,
                           wxCommandEventHandler(Interval::OnToggleState), nullptr, this);
    // A focus event does not travel up to parent windows as a button click does, so this handler
    // must be connected to the text itself.
    m_durationText->Connect(wxEVT_KILL_FOCUS, wxFocusEventHandler(Interval::OnDurationKillFocus),
                            nullptr, this);
    m_deleteButton->Connect(wxEVT_COMMAND_BUTTON_CLICKED,
                            wxCommandEventHandler(Interval::OnDeleteInterval), nullptr, this);

    m_time.Set(duration);
    m_durationText->ShowValue();
    m_state = state;
    ShowState();
}

// The child controls are still alive here, as the base class destroys them after this body.
// Disconnecting now keeps a focus loss during that destruction from calling into a row that is
// already gone.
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
    // ShowValue takes no argument and shows what m_time holds, so the value is set first.
    m_time.Set(duration);
    m_durationText->ShowValue();
}

void Interval::ShowPlace(const wxString& place)
{
    // Stored because ShowState builds the state button's name from it, also on later toggles.
    m_place = place;
    SetAccessibleName(this, place);
    SetAccessibleName(m_durationText, place + ": length");
    SetAccessibleName(m_deleteButton, place + ": delete");
    ShowState();
}

void Interval::SetModified(bool modified)
{
    m_host.SetModified(modified);
}

void Interval::OnToggleState(wxCommandEvent&)
{
    // Flipped before the report, so a host that reads the row in response finds the new state.
    m_state = !m_state;
    ShowState();
    SetModified(true);
}

void Interval::OnDurationKillFocus(wxFocusEvent& event)
{
    // The toolkit needs the focus change itself to go on.
    event.Skip();
    m_durationText->CommitPendingEdit();
}

void Interval::OnDeleteInterval(wxCommandEvent&)
{
    // TriggerRTC's RemoveInterval hides the row and puts off its destruction, so this object stays
    // valid until the click handler has returned.
    m_host.SetModified(true);
    m_host.RemoveInterval(this);
}

// An unchanged label is left alone: a program shown again after Undo touches
// only what differs.
void Interval::ShowState()
{
    const wxString label = m_state ? "ON" : "OFF";
    if (m_stateButton->GetLabel() != label)
        m_stateButton->SetLabel(label);
    // Screen readers hear the state in the name as well as in the pressed
    // state: "Interval 2 of trigger 1, 06:30:00: ON".
    SetAccessiblePressed(m_stateButton, m_state);
    // Set even when the label stays the same, since the place can change alone. Until the first
    // ShowPlace the place is empty, and a row that is off is named "Interval: OFF".
    SetAccessibleName(m_stateButton, (m_place.empty() ? wxString("Interval") : m_place) + ": " + label);
}
