// One clock trigger of the program: the weekdays it fires on, its start time
// of day and its interval rows, shown as a panel.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <wx/panel.h>

#include "editor/interval_host.h"
#include "editor/value_text.h"
#include "program/program.h"
#include "timevalue/time_rtc.h"

class Interval;
class TriggerColumnHost;
class wxBitmapButton;
class wxBoxSizer;
class wxCheckBox;
class wxStaticLine;
class wxStaticText;

class TriggerRTC : public wxPanel, public IntervalHost {
public:
    // `host` is the trigger column the panel reports to: the one that holds
    // it, or the main window's for the panel of the insert-trigger dialog.
    // showColumnControls is false inside that dialog, which hides the
    // separator line, the delete button and the add-interval button.
    TriggerRTC(wxWindow* parent, TriggerColumnHost& host, const wxString& label,
               uint32_t timeOfDay, bool showColumnControls, wxWindowID id, const wxPoint& pos,
               const wxSize& size, long style);
    ~TriggerRTC() override;

    // The DayBit of each day ticked; bit 0 is never set.
    uint8_t GetDays() const;
    void SetDays(uint8_t days);

    // Appends a row as read from a file: the program is not marked modified.
    void AddInterval(bool state, uint32_t duration);
    // Shows the trigger's values in this panel, reusing its rows and adding
    // or removing rows as needed; the program is not marked modified.
    void SetTrigger(const ProgramTrigger& trigger);
    void RemoveInterval(Interval* interval) override;

    // Reports an edit to the trigger column.
    void SetModified(bool modified) override;

    // Where the trigger stands in the column's order, 1 at the top, for
    // the names screen readers hear ("Trigger 2, 09:15:00: delete"); the
    // column tells it after every sort and removal.
    void ShowPlace(size_t number);

    virtual void OnDeleteTrigger(wxCommandEvent& event);
    virtual void OnDayClicked(wxCommandEvent& event);
    virtual void OnTimeKillFocus(wxFocusEvent& event);
    virtual void OnAddInterval(wxCommandEvent& event);

    // The smallest size that shows all the panel's controls, measured again
    // only when one of them changed its needs.
    wxSize GetMinSize() const override;

    wxBoxSizer* m_mainSizer = nullptr;
    wxBitmapButton* m_addIntervalButton = nullptr;
    wxBitmapButton* m_deleteButton = nullptr;
    wxStaticText* m_titleLabel = nullptr;
    std::array<wxStaticText*, kDaysInWeek> m_dayLetters{};
    wxStaticText* m_timeHeader = nullptr;
    wxStaticText* m_blankHeader = nullptr;
    std::array<wxCheckBox*, kDaysInWeek> m_dayChecks{};
    // A valid time typed here becomes the start time and re-sorts the column.
    ValueText* m_timeText = nullptr;
    wxStaticLine* m_separator = nullptr;
    // The trigger's values; the controls only show them.
    Time_RTC m_time;
    std::vector<Interval*> m_intervals;

private:
    TriggerColumnHost& m_host;
    Interval* AppendIntervalRow(bool state, uint32_t duration);
    void LayoutWithColumn();
    // Marks the title and the add-interval button of a trigger without
    // intervals, which the timer cannot take.
    void ShowIntervalCount();
    // Marks the day letters and checkboxes of a trigger with no day ticked,
    // which never starts.
    void ShowDays();
    // Names the panel, its controls and its rows by the trigger's place and
    // start time.
    void NamePlaces();
    // The place of its interval of this number (from 1), as screen readers
    // hear it: "Interval 1 of trigger 2, 05:00:00".
    wxString IntervalPlace(size_t number) const;
    // 0 until the column gives the trigger its place, and in the Insert
    // dialog.
    size_t m_number = 0;
    // Whether + shows the marked plus.
    bool m_addIntervalMarked = false;
};
