// Prints how long editing and opening a program take in a real main window:
// 20 triggers (about what the timer's memory holds) and 200 triggers with 3
// intervals each edited through the handlers' own functions, files of 20
// triggers with 1 interval and 200 triggers with 5 intervals opened, and
// Undo and Redo of an edit of 20 and 200 triggers with 3 intervals each, and
// the marks of values the timer cannot take on 20 triggers, beside the same
// edits that leave the marks as they are.
// Run under a display, e.g.:
//   xvfb-run -a build/normal/tests/editing_benchmark [edit|open|undo|marks]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/init.h>
#include <wx/textctrl.h>

#include "app/main_frame.h"
#include "editor/interval.h"
#include "editor/trigger_rtc.h"
#include "file/program_file_reader.h"
#include "file/program_file_writer.h"

namespace {

// Opens the main window to the benchmarks: the using lines make the trigger column and the trigger
// list reachable from outside, and Undo() and Redo() hand the frame's handlers an empty event, as
// no control has sent one.
class BenchmarkFrame : public MainFrame {
public:
    BenchmarkFrame() : MainFrame(kTitle, wxDefaultPosition, wxSize(315, 450)) {}
    using MainFrame::m_triggerColumn;
    using MainFrame::m_triggers;

    void Undo()
    {
        wxCommandEvent event;
        OnUndo(event);
    }
    void Redo()
    {
        wxCommandEvent event;
        OnRedo(event);
    }
};

// Collects the samples of one kind of step, in milliseconds. Print() sorts them in place, so their
// order of arrival is lost, and it needs at least one sample, as it divides by the count and reads
// the last element.
struct Figures {
    std::vector<double> ms;
    void Add(double value) { ms.push_back(value); }
    void Print(const char* what)
    {
        std::sort(ms.begin(), ms.end());
        double sum = 0;
        for (double v : ms)
            sum += v;
        // The percentiles are plain indexes into the sorted samples, without interpolation. With
        // 20 samples p50 is index 10, the eleventh smallest, and p99 is index 19, the same as max;
        // p99 first differs from max at 101 samples.
        std::printf("%-34s n=%4zu  mean %7.3f ms  p50 %7.3f ms  p99 %7.3f ms  max %7.3f ms\n",
                    what, ms.size(), sum / static_cast<double>(ms.size()), ms[ms.size() / 2],
                    ms[ms.size() * 99 / 100], ms.back());
    }
};

// Measures wall time on the steady clock, which a change of the system time cannot shift. Work
// that the action merely queues for the event loop is not counted unless the action calls Settle()
// itself.
double Time(const std::function<void()>& action)
{
    const auto start = std::chrono::steady_clock::now();
    action();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// Sends the button event straight to the control's handlers, with no mouse input. ProcessEvent()
// is synchronous, so the handlers have finished when this returns and Time() covers them in full.
void Click(wxWindow* button)
{
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

// Handles queued events and then lets the toolkit catch up, drawing included. It is called between
// samples so that what one step leaves behind is not charged to the next. The true lets a nested
// Yield return quietly instead of asserting.
void Settle()
{
    wxTheApp->ProcessPendingEvents();
    wxTheApp->Yield(true);
}

void BenchmarkEditing(int triggers)
{
    auto* frame = new BenchmarkFrame();
    frame->Show();
    Figures insert, addInterval, toggle, duration, retime, removeRow, removeTrigger;
    for (int i = 0; i < triggers; ++i) {
        // Spreads the start times over the day in no sorted order, so that new triggers land at
        // varying places: i = 1 gives 7919 s, 02:11:59, and i = 10 gives 79190 s, 21:59:50. The
        // remainder stays below 86400 s, so the milliseconds fit in 32 bits.
        const uint32_t start = static_cast<uint32_t>((i * 7919) % 86400) * 1000;
        TriggerRTC* trigger = nullptr;
        insert.Add(Time([&] {
            trigger = frame->m_triggerColumn->AppendTrigger(start, 0xFE);
            frame->SortTriggers();
            frame->SetModified(true);
        }));
        for (int k = 0; k < 3; ++k)
            addInterval.Add(Time([&] { Click(trigger->m_addIntervalButton); }));
        Settle();
    }
    for (TriggerRTC* trigger : frame->m_triggers) {
        Interval* row = trigger->m_intervals.front();
        toggle.Add(Time([&] { Click(row->m_stateButton); }));
        // ChangeValue() sends no text event and stands outside the timed part; the figure covers
        // just what the field does when it loses the focus.
        row->m_durationText->ChangeValue("1.5 min");
        duration.Add(Time([&] {
            wxFocusEvent lost(wxEVT_KILL_FOCUS, row->m_durationText->GetId());
            row->m_durationText->GetEventHandler()->ProcessEvent(lost);
        }));
    }
    for (int i = 0; i < triggers; ++i) {
        // Picks by place in the list as it stands now, which earlier edits may have reordered, so
        // one trigger can be edited twice.
        TriggerRTC* trigger = frame->m_triggers[static_cast<size_t>(i * 37) % frame->m_triggers.size()];
        // For i = 25 this types 1:25:00. Hours and minutes together repeat after 120 steps, so a
        // run of 200 also gives some start times a second time.
        trigger->m_timeText->ChangeValue(wxString::Format("%d:%02d:00", i % 24, i % 60));
        retime.Add(Time([&] {
            wxFocusEvent lost(wxEVT_KILL_FOCUS, trigger->m_timeText->GetId());
            trigger->m_timeText->GetEventHandler()->ProcessEvent(lost);
        }));
    }
    for (int i = 0; i < triggers / 2; ++i) {
        TriggerRTC* trigger = frame->m_triggers[static_cast<size_t>(i * 13) % frame->m_triggers.size()];
        if (!trigger->m_intervals.empty())
            removeRow.Add(Time([&] { Click(trigger->m_intervals.back()->m_deleteButton); }));
        Settle();
    }
    // Deletes from the middle until half are left, 10 of 20. The list is read anew in each pass,
    // and the loop ends because a deleted trigger has left m_triggers by the time Settle()
    // returns.
    while (frame->m_triggers.size() > static_cast<size_t>(triggers / 2)) {
        TriggerRTC* trigger = frame->m_triggers[frame->m_triggers.size() / 2];
        removeTrigger.Add(Time([&] { Click(trigger->m_deleteButton); }));
        Settle();
    }
    std::printf("Editing %d triggers with 3 intervals each:\n", triggers);
    insert.Print("insert trigger (sort, gauge)");
    addInterval.Print("add interval");
    toggle.Print("toggle state");
    duration.Print("duration edited (focus lost)");
    retime.Print("start time edited (sort, gauge)");
    removeRow.Print("delete interval");
    removeTrigger.Print("delete trigger");
    // Destroy() on a top-level window merely schedules its deletion; Settle() lets that happen
    // before the next benchmark opens a window.
    frame->Destroy();
    Settle();
}

void BenchmarkOpening(int triggers, int intervals)
{
    Program program;
    for (int i = 0; i < triggers; ++i) {
        // Starts are 400 s apart, so even the 200th trigger, at 79600 s or 22:06:40, lies within
        // one day.
        ProgramTrigger trigger{static_cast<uint32_t>(i) * 400'000, 0xFE, {}};
        for (int k = 0; k < intervals; ++k)
            trigger.intervals.push_back({k % 2 == 0, static_cast<uint32_t>(k + 1) * 60'000});
        program.push_back(trigger);
    }
    const char* path = "/tmp/tavlin-benchmark-open.tvl";
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before the first run reads it.
    std::ofstream(path, std::ios::binary) << FormatProgramFile(program);

    Figures open, read, sort, draw;
    for (int run = 0; run < 5; ++run) {
        auto* frame = new BenchmarkFrame();
        frame->Show();
        // The empty window is drawn before the clock starts, which keeps its first appearance out
        // of the figures.
        Settle();
        // The outer time encloses the three inner ones, so each total is roughly the sum of read,
        // sort and draw.
        open.Add(Time([&] {
            read.Add(Time([&] {
                frame->ClearTriggers();
                Program fromFile;
                ReadProgramFileAt(path, fromFile);
                frame->SetProgram(fromFile);
            }));
            sort.Add(Time([&] { frame->SortTriggers(); }));
            draw.Add(Time([&] { Settle(); }));
        }));
        frame->Destroy();
        Settle();
    }
    std::remove(path);
    std::printf("Opening a file of %d triggers with %d intervals each:\n", triggers, intervals);
    open.Print("read, build panels, sort, draw");
    read.Print("  read and build panels");
    sort.Print("  sort and lay out");
    draw.Print("  draw");
}

// A program of `triggers` triggers, 400 s apart, each with three intervals.
Program TriggersOfThreeIntervals(int triggers)
{
    Program program;
    for (int i = 0; i < triggers; ++i) {
        ProgramTrigger trigger{static_cast<uint32_t>(i) * 400'000, 0xFE, {}};
        // Gives ON for 1 min, OFF for 2 min and ON for 3 min.
        for (int k = 0; k < 3; ++k)
            trigger.intervals.push_back({k % 2 == 0, static_cast<uint32_t>(k + 1) * 60'000});
        program.push_back(trigger);
    }
    return program;
}

// A main window on the screen showing `program`, unmodified.
BenchmarkFrame* ShowUnmodified(const Program& program)
{
    auto* frame = new BenchmarkFrame();
    frame->Show();
    frame->SetProgram(program);
    frame->SetModified(false);
    Settle();
    return frame;
}

// Each run toggles a state, undoes it, redoes it and undoes it again, so the next run starts from
// the same program. The row is looked up afresh in each run and not used after the first Undo.
// With 200 triggers just the first 20 are edited.
void BenchmarkUndo(int triggers)
{
    auto* frame = ShowUnmodified(TriggersOfThreeIntervals(triggers));

    Figures record, undo, redo, undoDrawn;
    for (int run = 0; run < 20; ++run) {
        Interval* row = frame->m_triggers[static_cast<size_t>(run % triggers)]->m_intervals.front();
        record.Add(Time([&] { Click(row->m_stateButton); }));
        Settle();
        undo.Add(Time([&] { frame->Undo(); }));
        Settle();
        redo.Add(Time([&] { frame->Redo(); }));
        Settle();
        // Settle() is inside the timed part here, unlike in the plain undo figure, so the
        // difference between the two is the cost of handling events and drawing.
        undoDrawn.Add(Time([&] {
            frame->Undo();
            Settle();
        }));
    }
    std::printf("Undo and Redo in %d triggers with 3 intervals each:\n", triggers);
    record.Print("edit recorded (toggle state)");
    undo.Print("undo");
    redo.Print("redo");
    undoDrawn.Print("undo and draw");
    frame->Destroy();
    Settle();
}

// Each pair of figures is the same edit, once with a value that gains or
// loses a mark and once with a value that keeps it unmarked, taken in turns.
void BenchmarkMarks(int triggers)
{
    auto* frame = ShowUnmodified(TriggersOfThreeIntervals(triggers));

    // Types a value untimed and returns how long the field takes to handle the loss of focus.
    auto leave = [](wxTextCtrl* text, const char* typed) {
        text->ChangeValue(typed);
        return Time([&] {
            wxFocusEvent lost(wxEVT_KILL_FOCUS, text->GetId());
            text->GetEventHandler()->ProcessEvent(lost);
        });
    };
    Figures lengthMarked, lengthPlain, startMarked, startPlain, emptiedMarked, emptiedPlain,
        undoMarked, undoPlain;
    for (int run = 0; run < 40; ++run) {
        TriggerRTC* trigger = frame->m_triggers[static_cast<size_t>(run % triggers)];
        wxTextCtrl* length = trigger->m_intervals.front()->m_durationText;
        // Ten hours is over the limit for an interval and brings the mark; 1 min takes it away.
        // Both directions go into one set of figures. The row ends at 1 min, the length it was
        // built with.
        lengthMarked.Add(leave(length, "10:00:00"));
        lengthMarked.Add(leave(length, "1 min"));
        lengthPlain.Add(leave(length, "2 min"));
        lengthPlain.Add(leave(length, "1 min"));
        Settle();
        // The latest trigger stays last, so both edits sort alike.
        TriggerRTC* latest = frame->m_triggers.back();
        wxTextCtrl* start = latest->m_timeText;
        // 25:00:00 is no time of day, so it brings the mark, and 23:00:00 clears it.
        startMarked.Add(leave(start, "25:00:00"));
        startMarked.Add(leave(start, "23:00:00"));
        startPlain.Add(leave(start, "23:30:00"));
        startPlain.Add(leave(start, "23:00:00"));
        Settle();
        // The last interval deleted, then Undo: the trigger's mark comes and
        // goes; a second interval deleted and undone leaves it alone.
        emptiedPlain.Add(Time([&] { Click(trigger->m_intervals.back()->m_deleteButton); }));
        Settle();
        undoPlain.Add(Time([&] { frame->Undo(); }));
        Settle();
        // These two untimed deletions take the trigger from three intervals to one, so that the
        // timed one below empties it. The trigger pointer is used again after Undo(), which
        // therefore has to keep the same panel object.
        Click(trigger->m_intervals.back()->m_deleteButton);
        Click(trigger->m_intervals.back()->m_deleteButton);
        Settle();
        emptiedMarked.Add(Time([&] { Click(trigger->m_intervals.back()->m_deleteButton); }));
        Settle();
        undoMarked.Add(Time([&] { frame->Undo(); }));
        Settle();
        // Brings back the two intervals deleted untimed, after the timed Undo restored the third.
        // The trigger has three again when it comes up a second time, 20 runs later.
        frame->Undo();
        frame->Undo();
        Settle();
    }
    std::printf("Problem marks in %d triggers with 3 intervals each:\n", triggers);
    lengthMarked.Print("length edited, marked/unmarked");
    lengthPlain.Print("length edited, no mark");
    startMarked.Print("start edited, marked/unmarked");
    startPlain.Print("start edited, no mark");
    emptiedMarked.Print("last interval deleted (marked)");
    emptiedPlain.Print("an interval deleted (no mark)");
    undoMarked.Print("undo, mark taken away");
    undoPlain.Print("undo, no mark");
    frame->Destroy();
    Settle();
}

}  // namespace

// Runs the group named by the first argument, or all four without one; a word that names no group
// runs nothing and still returns 0.
int main(int argc, char** argv)
{
    const std::string only = argc > 1 ? argv[1] : "";
    // Tells the toolkit that there are no arguments, as wxApp would otherwise try to parse a word
    // such as "edit" itself. It is a variable because wxEntryStart() takes the count by reference.
    int toolkitArgc = 1;
    // No application macro is used here, so the instance must be set before wxEntryStart(), and
    // CallOnInit() has to be called by hand.
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(toolkitArgc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "Needs a display; try: xvfb-run -a %s\n", argv[0]);
        return 2;
    }
    // Each benchmark destroys its window, and the application must outlive the last one open for
    // the next benchmark to run.
    wxTheApp->SetExitOnFrameDelete(false);
    if (only.empty() || only == "edit") {
        BenchmarkEditing(20);
        BenchmarkEditing(200);
    }
    if (only.empty() || only == "open") {
        BenchmarkOpening(20, 1);
        BenchmarkOpening(200, 5);
    }
    if (only.empty() || only == "undo") {
        BenchmarkUndo(20);
        // Shows the short run's figures before the longer one starts, also when the output goes to
        // a pipe or a file and is buffered.
        std::fflush(stdout);
        BenchmarkUndo(200);
    }
    if (only.empty() || only == "marks")
        BenchmarkMarks(20);
    // Also deletes the application object, so nothing may use the toolkit after this.
    wxEntryCleanup();
    return 0;
}
