// One interval of a trigger: ON or OFF for a duration, shown as a row of its
// trigger panel.
#pragma once

#include <cstdint>

#include <wx/panel.h>

#include "editor/value_text.h"
#include "timevalue/time_interval.h"

class IntervalHost;
class wxBitmapButton;
class wxButton;

class Interval : public wxPanel {
public:
    // `host` is the trigger panel that holds the row, normally its parent.
    Interval(wxWindow* parent, IntervalHost& host, bool state, uint32_t duration, wxWindowID id,
             const wxPoint& pos, const wxSize& size, long style);
    ~Interval() override;

    // Shows these values, as when a program is shown again after Undo; the
    // program is not marked modified.
    void SetInterval(bool state, uint32_t duration);

    // Reports an edit to the trigger panel that owns the row.
    void SetModified(bool modified);

    // Names the row and its controls for screen readers by where the row
    // is ("Interval 2 of trigger 1, 06:30:00").
    void ShowPlace(const wxString& place);

    virtual void OnToggleState(wxCommandEvent& event);
    virtual void OnDurationKillFocus(wxFocusEvent& event);
    virtual void OnDeleteInterval(wxCommandEvent& event);

    wxButton* m_stateButton = nullptr;
    ValueText* m_durationText = nullptr;
    wxBitmapButton* m_deleteButton = nullptr;
    // The interval's values; the controls only show them.
    Time_Interval m_time;
    bool m_state = false;

private:
    void ShowState();
    wxString m_place;

    IntervalHost& m_host;
};
