// The trigger column: the program's trigger panels, one under the other in
// order of their start times, in a window that scrolls. It owns the panels,
// their order and where the focus goes among them; the panels reach it as
// their TriggerColumnHost.
#pragma once

#include <cstdint>
#include <vector>

#include <wx/scrolwin.h>

#include "editor/trigger_column_host.h"
#include "program/program.h"

struct ProgramProblem;
class TriggerRTC;
class ValueText;
class wxBoxSizer;
class wxChildFocusEvent;

// What the column asks of the window that holds it.
class TriggerColumnOwner {
public:
    // Every edit of the program in the column is reported here.
    virtual void SetModified(bool modified) = 0;
    // The column's needs changed: the window fits around its controls again.
    virtual void FitAroundColumn() = 0;

protected:
    ~TriggerColumnOwner() = default;
};

class TriggerColumn : public wxScrolledWindow, public TriggerColumnHost {
public:
    TriggerColumn(wxWindow* parent, TriggerColumnOwner& owner);
    ~TriggerColumn() override;

    // The owner is being destroyed: from here on the panels' reports go no
    // further. (The toolkit takes the focus from a text while it destroys
    // the window, and the text's focus loss reads it.)
    void LoseOwner() { m_owner = nullptr; }

    // The panels, in the order shown.
    const std::vector<TriggerRTC*>& Triggers() const { return m_triggers; }

    // A new panel at the end of the column, as a file read makes it; the
    // caller sorts the column.
    TriggerRTC* AppendTrigger(uint32_t timeOfDay, uint8_t days);
    void SortTriggers() override;
    void RemoveTrigger(TriggerRTC* trigger) override;
    // Destroys every panel; the program is not marked.
    void ClearTriggers();
    void SetModified(bool modified) override;
    void KeepTriggersWhole() override;

    // The program as plain values, in the order of the column.
    Program GetProgram() const;
    // Shows the program in the panels, sorted; the modified flag is the
    // caller's.
    void SetProgram(const Program& program);

    // The trigger that holds the focus, or the one that held it last, or
    // the first; null without triggers.
    TriggerRTC* TriggerToDuplicate() const;
    // Inserts a copy of that trigger as a new one and leads the user to it;
    // false when there is none.
    bool DuplicateTrigger();

    // The control that holds the value at fault, if the problem has one:
    // where the user mends it.
    wxWindow* ControlAtFault(const ProgramProblem& problem) const;
    // Scrolls the control at fault into view and gives it the focus.
    void LeadToProblem(const ProgramProblem& problem);

    // Whether the focused time or length text holds a typed value that
    // differs from the one it shows for the program.
    bool HasPendingEdit() const;
    // Reads such a value, as the text's focus loss would; false when the
    // text refused it.
    bool CommitPendingEdit();

private:
    // The focused time or length text of the column, or null.
    ValueText* FocusedValueText() const;
    // Puts the panels into the sizer in list order and lays the column out:
    // whatever follows the order of the list on the screen is set here.
    void ShowInListOrder();

    // Where the focus goes in the column, and what it is followed by.
    // Scrolls the column so that the control is whole in view.
    void ScrollIntoView(wxWindow* control);
    // The trigger that had the focus last is the one Duplicate copies.
    void OnChildFocus(wxChildFocusEvent& event);
    // The trigger is leaving the column: it no longer counts as focused.
    void Forget(const TriggerRTC* trigger);

    TriggerColumnOwner* m_owner;
    wxBoxSizer* m_triggerSizer = nullptr;
    std::vector<TriggerRTC*> m_triggers;
    TriggerRTC* m_lastFocusedTrigger = nullptr;
};
