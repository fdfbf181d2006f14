// What a trigger panel asks of the trigger column that holds it (the panel
// of the insert-trigger dialog reports to the main window's column too).
// TriggerColumn implements it; the panels see nothing else of the column.
#pragma once

class TriggerRTC;

class TriggerColumnHost {
public:
    // Every edit of a panel or one of its rows is reported here.
    virtual void SetModified(bool modified) = 0;
    // A trigger's start time changed, so the column's order may have.
    virtual void SortTriggers() = 0;
    // Takes the trigger out of the column; the panel is destroyed later,
    // as its own delete button is still handling the click.
    virtual void RemoveTrigger(TriggerRTC* trigger) = 0;
    // A panel's size may have changed: the column keeps room for the
    // widest, so that none of them has to scroll sideways, and the window
    // room for the column.
    virtual void KeepTriggersWhole() = 0;

protected:
    ~TriggerColumnHost() = default;
};
