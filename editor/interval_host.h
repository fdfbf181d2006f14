// What an interval row asks of the trigger panel that holds it. The panel
// implements it; the rows see nothing else of it.
#pragma once

class Interval;

class IntervalHost {
public:
    // Every edit of the row is reported here.
    virtual void SetModified(bool modified) = 0;
    // Takes the row out of the trigger; the row is destroyed later, as its
    // own delete button is still handling the click.
    virtual void RemoveInterval(Interval* interval) = 0;

protected:
    ~IntervalHost() = default;
};
