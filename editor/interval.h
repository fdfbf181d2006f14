// One interval of a trigger: ON or OFF for a duration, shown as a row of its
// trigger panel.
#pragma once

#include <cstdint>

#include <wx/panel.h>

#include "timevalue/time_interval.h"

class wxBitmapButton;
class wxButton;
class wxTextCtrl;

class Interval : public wxPanel {
public:
    Interval(wxWindow* parent, bool state, uint32_t duration, wxWindowID id, const wxPoint& pos,
             const wxSize& size, long style);
    ~Interval() override;

    // Shows these values, as when a program is shown again after Undo; the
    // program is not marked modified.
    void SetInterval(bool state, uint32_t duration);

    // Reports an edit to the trigger panel that owns the row.
    void SetModified(bool modified);

    // True when the duration text shows something other than the duration's
    // written form: an edit typed but not read yet.
    bool HasPendingDurationEdit() const;
    // Reads the duration text as a loss of its focus does: a valid duration
    // is taken, an invalid one is refused with a message; the text then shows
    // the duration again.
    void ReadDurationText();

    virtual void OnToggleState(wxCommandEvent& event);
    virtual void OnDurationKillFocus(wxFocusEvent& event);
    virtual void OnDeleteInterval(wxCommandEvent& event);

    wxButton* m_stateButton = nullptr;
    wxTextCtrl* m_durationText = nullptr;
    wxBitmapButton* m_deleteButton = nullptr;
    // The interval's values; the controls only show them.
    Time_Interval m_time;
    bool m_state = false;

private:
    void ShowState();
    void ShowDuration();

    // A command reads the text while it still has the focus; the message
    // box for a bad entry then takes the focus, whose loss must not read the
    // text a second time.
    bool m_readingDurationText = false;
};
