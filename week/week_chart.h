// The week drawn: seven day rows, Sunday at the top, on a 24-hour axis, with
// each day's ON time at the right. It draws what the overview holds and
// follows its own width.
#pragma once

#include <wx/image.h>
#include <wx/window.h>

#include "week/week_overview.h"

class wxDC;

class WeekChart : public wxWindow {
public:
    WeekChart(wxWindow* parent, const WeekOverview& overview);
    ~WeekChart() override;

    // The chart exactly as it is drawn on the screen at its present size.
    wxImage Picture() const;

    virtual void OnPaint(wxPaintEvent& event);

protected:
    wxSize DoGetBestClientSize() const override;

private:
    struct TextSizes;
    TextSizes MeasureText() const;
    void Draw(wxDC& dc, const wxSize& size) const;

    WeekOverview m_overview;
};
