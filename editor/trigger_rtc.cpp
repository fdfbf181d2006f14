// The trigger panel: title, delete button, day checkboxes, time text,
// add-interval button and the interval rows below them.
#include "editor/trigger_rtc.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include "editor/control_description.h"
#include "editor/icon_button.h"
#include "editor/icons.h"
#include "editor/interval.h"
#include "editor/trigger_column_host.h"
#include "editor/value_text.h"
#include "program/program_problems.h"

namespace {

// The letters repeat T and S; each checkbox names its day in full.
constexpr const char* kDayLetters[kDaysInWeek] = {"S", "M", "T", "W", "T", "F", "S"};
const ValueTextKind kStartTimeKind = {"Start time, e.g. 07:30:00 or 7:30:00 pm",
                                       kLongestStartTimeText, "Invalid time",
                                       "Type a time of day, such as 6:30, 07:30:00, 19:30:00 or 7:30:00 pm.",
                                       StartTimeProblem};
const char kAddIntervalDescription[] = "Add an interval";

}  // namespace

TriggerRTC::TriggerRTC(wxWindow* parent, TriggerColumnHost& host, const wxString& label,
                       uint32_t timeOfDay, bool showColumnControls, wxWindowID id,
                       const wxPoint& pos, const wxSize& size, long style)
    : wxPanel(parent, id, pos, size, style), m_host(host)
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT));
    m_mainSizer = new wxBoxSizer(wxVERTICAL);

    m_separator = new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                   wxLI_HORIZONTAL);
    m_mainSizer->Add(m_separator, 0, wxEXPAND | wxBOTTOM, FromDIP(5));

    auto* header = new wxBoxSizer(wxHORIZONTAL);
    m_titleLabel = new wxStaticText(this, wxID_ANY, label);
    m_titleLabel->SetFont(wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD,
                                 false, "Tahoma"));
    header->Add(m_titleLabel, 1, wxALIGN_CENTER_VERTICAL | wxLEFT, FromDIP(5));
    m_deleteButton = new IconButton(this, DeleteIcons());
    DescribeControl(m_deleteButton, "Delete this trigger");
    header->Add(m_deleteButton, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(2));
    m_mainSizer->Add(header, 0, wxEXPAND, FromDIP(5));

    auto* grid = new wxFlexGridSizer(2, 9, 0, 0);
    grid->AddGrowableCol(7, 0);
    grid->SetFlexibleDirection(wxBOTH);
    grid->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
    for (size_t day = 0; day < kDaysInWeek; ++day) {
        m_dayLetters[day] = new wxStaticText(this, wxID_ANY, kDayLetters[day]);
        // Tuesday's letter, like the blank header, has a border of its own and
        // is not centred: the timer's users know the panel by this shape.
        if (day == 2)
            grid->Add(m_dayLetters[day], 0, wxALL, FromDIP(5));
        else
            grid->Add(m_dayLetters[day], 0, wxALIGN_CENTER | wxALL, 0);
    }
    m_timeHeader = new wxStaticText(this, wxID_ANY, "Time");
    grid->Add(m_timeHeader, 0, wxALIGN_CENTER | wxALL, 0);
    m_blankHeader = new wxStaticText(this, wxID_ANY, wxEmptyString);
    grid->Add(m_blankHeader, 0, wxALL, FromDIP(5));
    for (size_t day = 0; day < kDaysInWeek; ++day) {
        m_dayChecks[day] = new wxCheckBox(this, wxID_ANY, wxEmptyString);
        m_dayChecks[day]->SetValue(true);
        DescribeControl(m_dayChecks[day], DayName(day));
        grid->Add(m_dayChecks[day], 0, wxALIGN_CENTER | wxALL, 0);
    }
    m_timeText = new ValueText(this, m_time, kStartTimeKind, [this] {
        NamePlaces();
        m_host.SortTriggers();
        SetModified(true);
    });
    grid->Add(m_timeText, 1, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(5));
    m_addIntervalButton = new IconButton(this, AddIcons());
    DescribeControl(m_addIntervalButton, kAddIntervalDescription);
    grid->Add(m_addIntervalButton, 0, wxALIGN_CENTER | wxALL, 0);
    m_mainSizer->Add(grid, 0, wxEXPAND | wxALL, FromDIP(2));

    if (!showColumnControls) {
        m_separator->Hide();
        m_deleteButton->Hide();
        m_addIntervalButton->Hide();
    }

    SetSizer(m_mainSizer);
    // Fitting gives the panel its size, and it lays itself out in it.
    m_mainSizer->Fit(this);
    InvalidateBestSize();
    SetAccessibleRole(this, AccessibleRole::kGrouping);
    // The title names the panel, not the delete button beside it; the
    // blank header names nothing.
    KeepFromLabelling(m_titleLabel);
    KeepFromLabelling(m_blankHeader);

    m_deleteButton->Connect(wxEVT_COMMAND_BUTTON_CLICKED,
                            wxCommandEventHandler(TriggerRTC::OnDeleteTrigger), nullptr, this);
    for (wxCheckBox* check : m_dayChecks)
        check->Connect(wxEVT_COMMAND_CHECKBOX_CLICKED,
                       wxCommandEventHandler(TriggerRTC::OnDayClicked), nullptr, this);
    m_timeText->Connect(wxEVT_KILL_FOCUS, wxFocusEventHandler(TriggerRTC::OnTimeKillFocus),
                        nullptr, this);
    m_addIntervalButton->Connect(wxEVT_COMMAND_BUTTON_CLICKED,
                                 wxCommandEventHandler(TriggerRTC::OnAddInterval), nullptr, this);

    m_time.Set(timeOfDay);
    m_timeText->ShowValue();
    NamePlaces();
    // A file or Undo adds the rows right after making the panel: marking it
    // now would restyle it twice, which adds up over a long program.
    CallAfter(&TriggerRTC::ShowIntervalCount);
}

TriggerRTC::~TriggerRTC()
{
    m_deleteButton->Disconnect(wxEVT_COMMAND_BUTTON_CLICKED,
                               wxCommandEventHandler(TriggerRTC::OnDeleteTrigger), nullptr, this);
    for (wxCheckBox* check : m_dayChecks)
        check->Disconnect(wxEVT_COMMAND_CHECKBOX_CLICKED,
                          wxCommandEventHandler(TriggerRTC::OnDayClicked), nullptr, this);
    m_timeText->Disconnect(wxEVT_KILL_FOCUS, wxFocusEventHandler(TriggerRTC::OnTimeKillFocus),
                           nullptr, this);
    m_addIntervalButton->Disconnect(wxEVT_COMMAND_BUTTON_CLICKED,
                                    wxCommandEventHandler(TriggerRTC::OnAddInterval), nullptr,
                                    this);
}

uint8_t TriggerRTC::GetDays() const
{
    uint8_t days = 0;
    for (size_t day = 0; day < kDaysInWeek; ++day)
        if (m_dayChecks[day]->GetValue())
            days |= DayBit(day);
    return days;
}

void TriggerRTC::SetDays(uint8_t days)
{
    for (size_t day = 0; day < kDaysInWeek; ++day)
        m_dayChecks[day]->SetValue((days & DayBit(day)) != 0);
    ShowDays();
}

void TriggerRTC::AddInterval(bool state, uint32_t duration)
{
    AppendIntervalRow(state, duration);
}

void TriggerRTC::SetTrigger(const ProgramTrigger& trigger)
{
    m_time.Set(trigger.startMs);
    m_timeText->ShowValue();
    SetDays(trigger.days);
    const size_t rows = trigger.intervals.size();
    const bool rowsChange = rows != m_intervals.size();
    while (m_intervals.size() > rows) {
        Interval* row = m_intervals.back();
        m_intervals.pop_back();
        row->Destroy();
    }
    for (size_t i = 0; i < rows; ++i) {
        const ProgramInterval& interval = trigger.intervals[i];
        if (i < m_intervals.size())
            m_intervals[i]->SetInterval(interval.on, interval.durationMs);
        else
            AppendIntervalRow(interval.on, interval.durationMs);
    }
    if (rowsChange) {
        ShowIntervalCount();
        LayoutWithColumn();
    }
    NamePlaces();
}

void TriggerRTC::RemoveInterval(Interval* interval)
{
    auto found = std::find(m_intervals.begin(), m_intervals.end(), interval);
    wxWindow* next = m_addIntervalButton;
    if (found != m_intervals.end()) {
        found = m_intervals.erase(found);
        // The focus goes on to the next interval's length (else the
        // previous one's, else the +), never nowhere: two Spaces for two
        // intervals must not reach the trigger's delete button.
        if (found != m_intervals.end())
            next = (*found)->m_durationText;
        else if (!m_intervals.empty())
            next = m_intervals.back()->m_durationText;
        m_mainSizer->Detach(interval);
        interval->Hide();
        // The row's own delete button is still handling its click.
        wxTheApp->ScheduleForDestruction(interval);
    }
    ShowIntervalCount();
    NamePlaces();
    LayoutWithColumn();
    SetModified(true);
    next->SetFocus();
}

void TriggerRTC::SetModified(bool modified)
{
    m_host.SetModified(modified);
}

void TriggerRTC::OnDeleteTrigger(wxCommandEvent&)
{
    SetModified(true);
    m_host.RemoveTrigger(this);
}

void TriggerRTC::OnDayClicked(wxCommandEvent&)
{
    ShowDays();
    SetModified(true);
}

void TriggerRTC::OnTimeKillFocus(wxFocusEvent& event)
{
    // The toolkit needs the focus change itself to go on.
    event.Skip();
    m_timeText->CommitPendingEdit();
}

void TriggerRTC::OnAddInterval(wxCommandEvent&)
{
    Interval* row = AppendIntervalRow(false, 0);
    TellChange(m_addIntervalButton,
               wxString::Format("Interval %zu added, %s, ", m_intervals.size(),
                                row->m_state ? "ON" : "OFF") +
                   wxString::FromUTF8(row->m_time.Format()));
    SetModified(true);
    // Its length is what the user types next; the column scrolls the
    // focused text into view. What is told above reaches a screen reader
    // there, as a change of the text's description once the focus has
    // arrived: a reader entering a text with its value selected may speak
    // only the value.
    row->m_durationText->SetFocus();
    row->m_durationText->SelectAll();
}

Interval* TriggerRTC::AppendIntervalRow(bool state, uint32_t duration)
{
    auto* row = new Interval(this, *this, state, duration, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                             wxTAB_TRAVERSAL);
    m_intervals.push_back(row);
    m_mainSizer->Add(row, 0, wxEXPAND | wxALL, FromDIP(2));
    row->ShowPlace(IntervalPlace(m_intervals.size()));
    ShowIntervalCount();
    LayoutWithColumn();
    return row;
}

void TriggerRTC::LayoutWithColumn()
{
    InvalidateBestSize();
    wxWindow* parent = GetParent();
    // A frozen column is being filled from a file; it is laid out once when
    // the whole program is in, and lays out each panel in the size it then
    // gives it (laying a panel out at each of its rows would cost time in
    // proportion to the square of their number).
    if (parent && parent->IsFrozen())
        return;
    Layout();
    if (parent) {
        parent->Layout();
        parent->FitInside();
        // A new row may be wider than the window has room for.
        m_host.KeepTriggersWhole();
    }
}

wxSize TriggerRTC::GetMinSize() const
{
    // The column asks every panel for its size at each layout; measuring all
    // controls of every panel each time would make each edit of a long
    // program cost time in proportion to its length. A window with a sizer
    // has no use for the toolkit's best-size store, which the toolkit empties
    // whenever a control of the panel changes its needs (a text gets taller
    // once it has the desktop's style, a label changes), so it keeps the
    // measure there.
    if (!m_bestSizeCache.IsFullySpecified() && m_mainSizer != nullptr)
        CacheBestSize(m_mainSizer->GetMinSize());
    return m_bestSizeCache;
}

void TriggerRTC::ShowIntervalCount()
{
    // In the insert-trigger dialog a trigger has no intervals yet, and no
    // way to add one.
    if (!m_addIntervalButton->IsShown())
        return;
    const wxString problem = wxString::FromUTF8(IntervalCountProblem(m_intervals.size()));
    ShowProblem(m_titleLabel, wxEmptyString, problem);
    // An icon has no text to colour: the marked plus shows the mark.
    if (m_addIntervalMarked != !problem.empty()) {
        m_addIntervalMarked = !problem.empty();
        m_addIntervalButton->SetBitmap(m_addIntervalMarked ? MarkedAddIcons() : AddIcons());
    }
    ShowProblem(m_addIntervalButton, kAddIntervalDescription, problem);
}

void TriggerRTC::ShowDays()
{
    const wxString problem = wxString::FromUTF8(NoDayProblem(GetDays()));
    for (size_t day = 0; day < kDaysInWeek; ++day) {
        ShowProblem(m_dayLetters[day], wxEmptyString, problem);
        ShowProblem(m_dayChecks[day], DayName(day), problem);
    }
}

void TriggerRTC::ShowPlace(size_t number)
{
    if (number == m_number)
        return;
    m_number = number;
    NamePlaces();
}

void TriggerRTC::NamePlaces()
{
    const wxString time = wxString::FromUTF8(m_time.Format());
    wxString place;
    if (!m_addIntervalButton->IsShown())
        place = "New trigger";
    else if (m_number == 0)
        place = "Trigger " + time;
    else
        place = wxString::Format("Trigger %zu, ", m_number) + time;
    SetAccessibleName(this, place);
    SetAccessibleName(m_deleteButton, place + ": delete");
    for (size_t day = 0; day < kDaysInWeek; ++day)
        SetAccessibleName(m_dayChecks[day], place + ": " + DayName(day));
    SetAccessibleName(m_timeText, place + ": start time");
    SetAccessibleName(m_addIntervalButton, place + ": add an interval");
    for (size_t i = 0; i < m_intervals.size(); ++i)
        m_intervals[i]->ShowPlace(IntervalPlace(i + 1));
}

wxString TriggerRTC::IntervalPlace(size_t number) const
{
    // The trigger's number tells apart two triggers of one start time.
    const wxString time = wxString::FromUTF8(m_time.Format());
    if (m_number == 0)
        return wxString::Format("Interval %zu of trigger ", number) + time;
    return wxString::Format("Interval %zu of trigger %zu, ", number, m_number) + time;
}
