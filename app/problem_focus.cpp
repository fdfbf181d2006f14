// Leading the user to the value at fault after the Program command found a
// problem with the program.
#include "app/main_frame.h"

#include <algorithm>

#include <wx/bmpbuttn.h>
#include <wx/scrolwin.h>
#include <wx/textctrl.h>

#include "editor/interval.h"
#include "editor/trigger_rtc.h"
#include "program/program_problems.h"

namespace {

// The control that holds the value at fault, if the problem has one: where
// the user mends it.
wxWindow* ControlAtFault(const std::vector<TriggerRTC*>& triggers, const ProgramProblem& problem)
{
    if (problem.trigger >= triggers.size())
        return nullptr;
    TriggerRTC* trigger = triggers[problem.trigger];
    switch (problem.place) {
    case ProblemPlace::kIntervalList:
        return trigger->m_addIntervalButton;
    case ProblemPlace::kStartTime:
        return trigger->m_timeText;
    case ProblemPlace::kIntervalLength:
        if (problem.interval < trigger->m_intervals.size())
            return trigger->m_intervals[problem.interval]->m_durationText;
        return nullptr;
    case ProblemPlace::kNone:
    case ProblemPlace::kProgram:
        break;
    }
    return nullptr;
}

// Scrolls the column so that the control is whole in view, in the middle
// where the column has room for it, and leaves the view alone when it is.
void ScrollIntoView(wxScrolledWindow* column, wxWindow* control)
{
    const wxRect rect(column->ScreenToClient(control->GetScreenPosition()), control->GetSize());
    const int viewHeight = column->GetClientSize().y;
    if (rect.GetTop() >= 0 && rect.GetBottom() < viewHeight)
        return;
    int unitX = 0;
    int unitY = 0;
    column->GetScrollPixelsPerUnit(&unitX, &unitY);
    if (unitY <= 0)
        return;
    const int top = column->CalcUnscrolledPosition(rect.GetPosition()).y -
                    std::max(0, (viewHeight - rect.height) / 2);
    column->Scroll(-1, std::max(0, top / unitY));
}

}  // namespace

void MainFrame::LeadToProblem(const ProgramProblem& problem)
{
    if (wxWindow* control = ControlAtFault(m_triggers, problem)) {
        ScrollIntoView(m_triggerColumn, control);
        control->SetFocus();
    }
}
