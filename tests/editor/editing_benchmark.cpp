// Prints how long editing and opening a program take in a real main window:
// 20 triggers (about what the timer's memory holds) and 200 triggers with 3
// intervals each edited through the handlers' own functions, files of 20
// triggers with 1 interval and 200 triggers with 5 intervals opened, and
// Undo and Redo of an edit of 20 and 200 triggers with 3 intervals each, and
// the marks of values the timer cannot take on 20 triggers, beside the same
// edits that leave the marks as they are; and File > Open of the largest file
// the editor opens and of one it refuses, beside a file of 127 bytes of
// timer memory, the most the timer holds.
// Run under a display, e.g.:
//   xvfb-run -a build/normal/tests/editing_benchmark [edit|open|undo|marks|files]
// (`files N...` opens files of N triggers of one interval each instead.)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/init.h>
#include <wx/modalhook.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "app/main_frame.h"
#include "editor/interval.h"
#include "editor/trigger_rtc.h"
#include "file/program_file_reader.h"
#include "file/program_file_writer.h"

namespace {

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

struct Figures {
    std::vector<double> ms;
    void Add(double value) { ms.push_back(value); }
    void Print(const char* what)
    {
        std::sort(ms.begin(), ms.end());
        double sum = 0;
        for (double v : ms)
            sum += v;
        std::printf("%-34s n=%4zu  mean %7.3f ms  p50 %7.3f ms  p99 %7.3f ms  max %7.3f ms\n",
                    what, ms.size(), sum / static_cast<double>(ms.size()), ms[ms.size() / 2],
                    ms[ms.size() * 99 / 100], ms.back());
    }
};

double Time(const std::function<void()>& action)
{
    const auto start = std::chrono::steady_clock::now();
    action();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

void Click(wxWindow* button)
{
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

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
        row->m_durationText->ChangeValue("1.5 min");
        duration.Add(Time([&] {
            wxFocusEvent lost(wxEVT_KILL_FOCUS, row->m_durationText->GetId());
            row->m_durationText->GetEventHandler()->ProcessEvent(lost);
        }));
    }
    for (int i = 0; i < triggers; ++i) {
        TriggerRTC* trigger = frame->m_triggers[static_cast<size_t>(i * 37) % frame->m_triggers.size()];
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
    frame->Destroy();
    Settle();
}

void BenchmarkOpening(int triggers, int intervals)
{
    Program program;
    for (int i = 0; i < triggers; ++i) {
        ProgramTrigger trigger{static_cast<uint32_t>(i) * 400'000, 0xFE, {}};
        for (int k = 0; k < intervals; ++k)
            trigger.intervals.push_back({k % 2 == 0, static_cast<uint32_t>(k + 1) * 60'000});
        program.push_back(trigger);
    }
    const char* path = "/tmp/tavlin-benchmark-open.tvl";
    std::ofstream(path, std::ios::binary) << FormatProgramFile(program);

    Figures open, read, sort, draw;
    for (int run = 0; run < 5; ++run) {
        auto* frame = new BenchmarkFrame();
        frame->Show();
        Settle();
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
        lengthMarked.Add(leave(length, "10:00:00"));
        lengthMarked.Add(leave(length, "1 min"));
        lengthPlain.Add(leave(length, "2 min"));
        lengthPlain.Add(leave(length, "1 min"));
        Settle();
        // The latest trigger stays last, so both edits sort alike.
        TriggerRTC* latest = frame->m_triggers.back();
        wxTextCtrl* start = latest->m_timeText;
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
        Click(trigger->m_intervals.back()->m_deleteButton);
        Click(trigger->m_intervals.back()->m_deleteButton);
        Settle();
        emptiedMarked.Add(Time([&] { Click(trigger->m_intervals.back()->m_deleteButton); }));
        Settle();
        undoMarked.Add(Time([&] { frame->Undo(); }));
        Settle();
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

// A program of `triggers` triggers, 400 s apart, each with `intervals`
// intervals: 4 bytes of timer memory a trigger, 2 an interval, 7 for the
// frame.
Program TriggersOf(int triggers, int intervals)
{
    Program program;
    for (int i = 0; i < triggers; ++i) {
        program.push_back({static_cast<uint32_t>(i) * 400'000 % 86'400'000, 0xFE, {}});
        for (int k = 0; k < intervals; ++k)
            program.back().intervals.push_back({k % 2 == 0, 60'000});
    }
    return program;
}

// Answers every modal dialog (the refusal's message) at once with OK.
class AnswerEveryDialog : public wxModalDialogHook {
protected:
    int Enter(wxDialog*) override { return wxID_OK; }
    void Exit(wxDialog*) override {}
};

// File > Open of a file of `triggers` triggers of `intervals` intervals
// into a main window on the screen, drawn: five runs, each in a new window.
void BenchmarkOpenFile(const char* what, int triggers, int intervals, const std::string& folder)
{
    const std::string path = folder + "/open.tvl";
    std::ofstream(path, std::ios::binary) << FormatProgramFile(TriggersOf(triggers, intervals));
    Figures open;
    bool opened = true;
    for (int run = 0; run < 5; ++run) {
        auto* frame = new BenchmarkFrame();
        frame->Show();
        Settle();
        open.Add(Time([&] {
            opened = frame->OpenFile(wxString::FromUTF8(path)) && opened;
            Settle();
        }));
        frame->Destroy();
        Settle();
    }
    std::remove(path.c_str());
    char label[100];
    std::snprintf(label, sizeof label, "%s: %d x %d, %d bytes, %s", what, triggers, intervals,
                  7 + 4 * triggers + 2 * triggers * intervals, opened ? "opened" : "refused");
    open.Print(label);
}

void BenchmarkFileSizes(const std::vector<int>& sizes)
{
    // Open adds the file to the recent files of the configuration store
    // and of the desktop: both go to a folder of the run's own.
    const std::string home =
        (std::filesystem::temp_directory_path() /
         ("tavlin-benchmark-" + std::to_string(wxGetProcessId())))
            .string();
    std::error_code failed;
    if (!std::filesystem::create_directory(home, failed)) {
        std::fprintf(stderr, "Cannot make %s\n", home.c_str());
        return;
    }
    wxSetEnv("XDG_CONFIG_HOME", home);
    wxSetEnv("XDG_DATA_HOME", home);
    AnswerEveryDialog answer;
    answer.Register();
    std::printf("File > Open, read, panels built, drawn:\n");
    if (sizes.empty()) {
        // The editor opens files of up to 1,270 bytes of timer memory, ten
        // times what the timer holds; a panel and a row take about as long
        // for each of their bytes.
        BenchmarkOpenFile("what the timer holds", 20, 1, home);
        BenchmarkOpenFile("largest opened, triggers", 315, 0, home);
        BenchmarkOpenFile("largest opened, with intervals", 210, 1, home);
        BenchmarkOpenFile("largest opened, intervals", 1, 629, home);
        BenchmarkOpenFile("refused", 3000, 1, home);
    }
    for (int triggers : sizes)
        BenchmarkOpenFile("file", triggers, 1, home);
    answer.Unregister();
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string only = argc > 1 ? argv[1] : "";
    int toolkitArgc = 1;
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(toolkitArgc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "Needs a display; try: xvfb-run -a %s\n", argv[0]);
        return 2;
    }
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
        std::fflush(stdout);
        BenchmarkUndo(200);
    }
    if (only.empty() || only == "marks")
        BenchmarkMarks(20);
    if (only.empty() || only == "files") {
        std::vector<int> sizes;
        for (int i = 2; i < argc; ++i)
            sizes.push_back(std::atoi(argv[i]));
        BenchmarkFileSizes(sizes);
    }
    wxEntryCleanup();
    return 0;
}
