// Measures full-size optical transmissions off the screen, the editor's
// beside a reference: each editor run (the dialog as the Program command
// shows it, Start pressed) is followed by a run of the reference
// transmitter, a minimal Xlib program of its own sending the same image over
// the same screen area, both read by the same light sensor, a program of its
// own. On a shared machine the pairs meet the same disturbances, so the
// ratio of their figures is what counts, not either figure alone. Beside
// them: the machine's own stalls, as the sensor's real-time witnesses saw
// them, and the machine's load. Prints figures; judges nothing.
//
//   transmission_benchmark [--runs N] [--idle | --load]
//
// Runs N pairs (10 unless told) on the machine as found, then N with every
// core kept busy by spinning shell loops; --idle or --load runs only one of
// the two.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/init.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include "app/display_backend.h"
#include "programmer/device_image.h"
#include "programmer/screen_programmer.h"
#include "programmer/screen_programmer_dialog.h"
#include "programmer/transmission_schedule.h"
#include "tests/programmer/light_sensor.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kIdleMeasureTime = std::chrono::seconds(10);
// The timer's limit on a late swap, as the benchmark counts it.
constexpr double kLateLimitMs = 8.0;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// The largest image the timer takes, with durations that give varied bits.
std::vector<uint8_t> FullSizeImage()
{
    ProgramTrigger trigger{6 * 3600 * 1000, 0xAA, {}};
    for (uint32_t i = 0; i < 58; ++i)
        trigger.intervals.push_back({i % 3 == 0, (i * 7919u % 32768u) * 1000u});
    std::vector<uint8_t> image;
    EncodeDeviceImage(Program{trigger}, image);
    return image;
}

double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

std::string LoadAverage()
{
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

// Spinning shells that keep the processors busy for as long as it exists.
class Load {
public:
    explicit Load(unsigned processes)
    {
        char sh[] = "sh", c[] = "-c", loop[] = "while :; do :; done";
        char* argv[] = {sh, c, loop, nullptr};
        for (unsigned i = 0; i < processes; ++i) {
            pid_t pid = 0;
            if (posix_spawnp(&pid, "sh", nullptr, nullptr, argv, environ) == 0)
                m_pids.push_back(pid);
        }
    }
    ~Load()
    {
        for (pid_t pid : m_pids) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }

private:
    std::vector<pid_t> m_pids;
};

// Runs the dialog's modal loop, as the Program command does, calling the
// check every few milliseconds until it returns true.
void RunModal(ScreenProgrammerDialog& dialog, std::function<bool()> check)
{
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (check())
            dialog.EndModal(wxID_OK);
    });
    timer.Start(5);
    dialog.ShowModal();
    timer.Stop();
}

// One transmission as the light sensor saw it, and how its sender ended it.
struct Run {
    bool ok = false;      // the editor's Done; the reference had no late swap
    int lateSwaps = 0;    // confirmed more than 8 ms after their deadline
    double latestMs = 0;  // the reference's latest confirmation
    bool cutShort = false;  // the editor ended it at a late swap
    std::vector<SensedSwap> swaps;
    std::vector<MachineStall> stalls;
    std::string sensorPriority;  // how urgent the sensor's threads could be made
};

// Where the panel lies on the screen: the reference sends over the same area.
struct ScreenArea {
    wxPoint origin;
    wxSize size;
};

Run TransmitByEditor(ScreenProgrammerDialog& dialog, ScreenArea& area)
{
    Run run;
    std::unique_ptr<LightSensor> sensor;
    // The end of the run before stays on show until the worker's countdown
    // replaces it, which on a busy machine can take longer than one check.
    bool begun = false;
    Clock::time_point ended{};
    RunModal(dialog, [&] {
        if (!sensor) {
            // The sensor's spots are placed once: only when the panel shows
            // its idle phase there is the window mapped where it claims to
            // be, which on a busy machine can take a while after ShowModal.
            if (ReadPhaseFromScreen(*dialog.GetPanel()) != false)
                return false;
            area = {dialog.GetPanel()->ClientToScreen(wxPoint(0, 0)),
                    dialog.GetPanel()->GetClientSize()};
            sensor = std::make_unique<LightSensor>(*dialog.GetPanel());
            wxCommandEvent click(wxEVT_BUTTON, dialog.GetStartStopButton()->GetId());
            click.SetEventObject(dialog.GetStartStopButton());
            dialog.GetStartStopButton()->GetEventHandler()->ProcessEvent(click);
            return false;
        }
        const wxString status = dialog.GetStatus()->GetLabel();
        if (status != "Programming...Done" && status != "Programming...Failed") {
            begun = true;
            return false;
        }
        if (!begun)
            return false;
        run.ok = status == "Programming...Done";
        run.lateSwaps = run.ok ? 0 : 1;  // the editor stops at the first
        run.cutShort = !run.ok;
        // Either end follows the panel's return to idle; the sensor has long
        // seen it 50 ms later.
        if (ended == Clock::time_point())
            ended = Clock::now();
        return Clock::now() - ended > std::chrono::milliseconds(50);
    });
    run.swaps = sensor->Swaps();
    run.stalls = sensor->Stalls();
    run.sensorPriority = sensor->Priority();
    return run;
}

std::string Hex(const std::vector<uint8_t>& bytes)
{
    std::string text;
    char digits[3];
    for (uint8_t byte : bytes) {
        std::snprintf(digits, sizeof digits, "%02x", byte);
        text += digits;
    }
    return text;
}

Run TransmitByReference(const ScreenArea& area, const std::vector<uint8_t>& image)
{
    Run run;
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    posix_spawn_file_actions_addclose(&actions, toChild[1]);
    posix_spawn_file_actions_addclose(&actions, fromChild[0]);
    const std::string x = std::to_string(area.origin.x), y = std::to_string(area.origin.y),
                      w = std::to_string(area.size.x), h = std::to_string(area.size.y),
                      hex = Hex(image);
    char* argv[] = {const_cast<char*>(TAVLIN_REFERENCE_TRANSMITTER), const_cast<char*>(x.c_str()),
                    const_cast<char*>(y.c_str()), const_cast<char*>(w.c_str()),
                    const_cast<char*>(h.c_str()), const_cast<char*>(hex.c_str()), nullptr};
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, TAVLIN_REFERENCE_TRANSMITTER, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(toChild[0]);
    close(fromChild[1]);
    FILE* out = fdopen(fromChild[0], "r");
    char line[128] = {};
    if (spawned == 0 && out != nullptr && std::fgets(line, sizeof line, out) != nullptr &&
        std::strncmp(line, "shown", 5) == 0) {
        // The sensor reads the same spots it read on the editor's panel.
        const LightSensor sensor(
            wxPoint(area.origin.x + area.size.x / 4, area.origin.y + area.size.y / 2),
            wxPoint(area.origin.x + area.size.x * 3 / 4, area.origin.y + area.size.y / 2));
        if (write(toChild[1], "go\n", 3) == 3 && std::fgets(line, sizeof line, out) != nullptr) {
            int swaps = 0;
            std::sscanf(line, "late %d %lf %d", &run.lateSwaps, &run.latestMs, &swaps);
            run.ok = run.lateSwaps == 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        run.swaps = sensor.Swaps();
        run.stalls = sensor.Stalls();
    }
    close(toChild[1]);
    if (out != nullptr)
        std::fclose(out);
    if (spawned == 0)
        waitpid(pid, nullptr, 0);
    return run;
}

// What one side of the pairs added up to.
struct Tally {
    int runs = 0, notOk = 0, lateSwaps = 0, wrong = 0;
    // Cells of the runs that ended Done (the reference: had no late swap).
    std::vector<double> fifty, hundred, all;
    // Cells of every run as far as it went, late ones included.
    std::vector<double> everyRun;
    std::vector<double> totals;  // first to last swap against nominal, %
    int stallsBeyond = 0;
    double longestStall = 0;

    void Add(const Run& run, const std::vector<uint8_t>& image, double nominalFirstToLast)
    {
        ++runs;
        notOk += run.ok ? 0 : 1;
        lateSwaps += run.lateSwaps;
        for (const MachineStall& stall : run.stalls) {
            stallsBeyond += stall.ms > kLateLimitMs ? 1 : 0;
            longestStall = std::max(longestStall, stall.ms);
        }
        std::vector<SensedCell> cells = MeasureCells(run.swaps);
        // A failed run of the editor goes back to idle right after the late
        // swap: that last cut cell was never meant to be read.
        if (run.cutShort && !cells.empty())
            cells.pop_back();
        for (const SensedCell& cell : cells)
            everyRun.push_back(std::fabs(cell.ms - cell.nominalMs));
        if (!run.ok)
            return;
        const auto decoded = DecodeBytes(run.swaps);
        wrong += decoded && *decoded == image ? 0 : 1;
        for (const SensedCell& cell : MeasureCells(run.swaps)) {
            const double error = std::fabs(cell.ms - cell.nominalMs);
            (cell.nominalMs == kZeroBitMs ? fifty : hundred).push_back(error);
            all.push_back(error);
        }
        if (run.swaps.size() > 1)
            totals.push_back(100.0 * (Ms(run.swaps.back().when - run.swaps.front().when) -
                                      nominalFirstToLast) /
                             nominalFirstToLast);
    }
};

// Where a run ended "Failed", the machine stalls the witnesses saw in its
// last moments: a late swap with a stall beside it was the machine's.
void PrintStallsBeforeTheEnd(const Run& run)
{
    if (run.swaps.empty())
        return;
    // The late swap is the last or the one before it (the swap back to
    // idle that follows a failure); one 100 ms cell before that covers it.
    const Clock::time_point end = run.swaps.back().when;
    const Clock::time_point from = end - std::chrono::milliseconds(250);
    double longest = 0;
    for (const MachineStall& stall : run.stalls) {
        if (stall.ended >= from && stall.ended <= end)
            longest = std::max(longest, stall.ms);
    }
    std::printf("    editor's last 250 ms: longest machine stall %.2f ms\n", longest);
}

// Where a run that ended well does not decode: the cells the sensor saw out
// of shape, with how long it was blind around each.
void PrintCellsOutOfShape(const char* who, const Run& run)
{
    std::printf("    %s's cells out of shape (%zu swaps seen):", who, run.swaps.size());
    int shown = 0;
    for (std::size_t swap = 1; swap < run.swaps.size() && shown < 8; ++swap) {
        const double ms = Ms(run.swaps[swap].when - run.swaps[swap - 1].when);
        const double blind = Ms(run.swaps[swap].when - run.swaps[swap].lastBefore);
        const bool phaseRepeated = run.swaps[swap].inverted == run.swaps[swap - 1].inverted;
        const bool neitherLength = std::fabs(ms - kZeroBitMs) > 20 && std::fabs(ms - kOneBitMs) > 20;
        if (phaseRepeated || neitherLength) {
            std::printf(" swap %zu %.1f ms (blind %.1f ms)", swap, ms, blind);
            ++shown;
        }
    }
    if (!run.swaps.empty() && run.swaps.back().inverted)
        std::printf(" last swap not back to idle");
    std::printf("\n");
}

double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return NAN;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1,
                           static_cast<std::size_t>(p * static_cast<double>(values.size())))];
}

double Mean(const std::vector<double>& values)
{
    double sum = 0;
    for (double value : values)
        sum += value;
    return values.empty() ? NAN : sum / static_cast<double>(values.size());
}

void PrintCells(const char* name, const std::vector<double>& editor, const std::vector<double>& reference)
{
    std::printf("  %-22s p50 %6.3f / %6.3f   p99 %6.3f / %6.3f   max %6.3f / %6.3f ms\n", name,
                Percentile(editor, 0.5), Percentile(reference, 0.5), Percentile(editor, 0.99),
                Percentile(reference, 0.99), Percentile(editor, 1.0), Percentile(reference, 1.0));
}

void PrintSideBySide(const Tally& editor, const Tally& reference)
{
    std::printf("  %-22s editor / reference\n", "");
    std::printf("  %-22s %d of %d / %d of %d\n", "Failed / would fail", editor.notOk, editor.runs,
                reference.notOk, reference.runs);
    std::printf("  %-22s %d / %d (the editor stops at the first)\n", "swaps late > 8 ms",
                editor.lateSwaps, reference.lateSwaps);
    std::printf("  %-22s %d / %d\n", "decoded wrong", editor.wrong, reference.wrong);
    PrintCells("50 ms cells |error|", editor.fifty, reference.fifty);
    PrintCells("100 ms cells |error|", editor.hundred, reference.hundred);
    PrintCells("all cells |error|", editor.all, reference.all);
    std::printf("  %-22s %.2f (editor p99 / reference p99, cells of Done / not failing runs)\n",
                "p99 ratio", Percentile(editor.all, 0.99) / Percentile(reference.all, 0.99));
    // A cell more than 25 ms off may be told as the other kind and its
    // error counted from the wrong length: these figures are rough.
    PrintCells("every run's cells", editor.everyRun, reference.everyRun);
    std::printf("  %-22s %.2f (the same over every run, as far as it went)\n", "p99 ratio",
                Percentile(editor.everyRun, 0.99) / Percentile(reference.everyRun, 0.99));
    std::printf("  %-22s %+.4f / %+.4f %% of nominal (mean)\n", "first to last swap",
                Mean(editor.totals), Mean(reference.totals));
    std::printf("  %-22s %d / %d beyond 8 ms, longest %.2f / %.2f ms\n", "machine stalls",
                editor.stallsBeyond, reference.stallsBeyond, editor.longestStall,
                reference.longestStall);
}

int Measure(bool loaded, int pairs)
{
    std::unique_ptr<Load> load;
    if (loaded)
        load = std::make_unique<Load>(std::thread::hardware_concurrency());
    std::printf("Machine %s (%u cores), load average %s\n",
                loaded ? "loaded with a spinning shell per core" : "as found",
                std::thread::hardware_concurrency(), LoadAverage().c_str());

    const std::vector<uint8_t> image = FullSizeImage();
    ScreenProgrammerDialog dialog(nullptr);
    dialog.SetImage(image);
    dialog.Move(0, 0);

    // An open dialog that nobody has started, measured after it has been
    // shown and painted, with nothing else of this program awake.
    double cpuFrom = 0, cpuTo = 0;
    Clock::time_point idleFrom{};
    wxTimer settled, idleOver;
    settled.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        idleFrom = Clock::now();
        cpuFrom = ProcessCpuSeconds();
        idleOver.StartOnce(static_cast<int>(std::chrono::milliseconds(kIdleMeasureTime).count()));
    });
    idleOver.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        cpuTo = ProcessCpuSeconds();
        dialog.EndModal(wxID_OK);
    });
    settled.StartOnce(500);
    dialog.ShowModal();
    const double idleSeconds = std::chrono::duration<double>(Clock::now() - idleFrom).count();
    std::printf("  idle dialog: %.3f s of processor time in %.1f s, %.2f %% of a core\n",
                cpuTo - cpuFrom, idleSeconds, 100.0 * (cpuTo - cpuFrom) / idleSeconds);

    const std::vector<TransmissionCell> cells = ScheduleCells(image);
    double nominalFirstToLast = 0;
    for (std::size_t cell = 1; cell < cells.size(); ++cell)
        nominalFirstToLast += cells[cell].holdMs;

    Tally editor, reference;
    for (int i = 0; i < pairs; ++i) {
        ScreenArea area;
        const Run byEditor = TransmitByEditor(dialog, area);
        if (i == 0)
            std::printf("  light sensor's sampler and witnesses: %s\n",
                        byEditor.sensorPriority.c_str());
        editor.Add(byEditor, image, nominalFirstToLast);
        const Run byReference = TransmitByReference(area, image);
        reference.Add(byReference, image, nominalFirstToLast);
        const auto decoded = [&](const Run& run) {
            const auto bytes = DecodeBytes(run.swaps);
            return bytes && *bytes == image ? "decoded exactly" : "decoded WRONG";
        };
        if (!byEditor.ok)
            PrintStallsBeforeTheEnd(byEditor);
        for (const Run* run : {&byEditor, &byReference}) {
            if (run->ok && std::string(decoded(*run)) != "decoded exactly")
                PrintCellsOutOfShape(run == &byEditor ? "editor" : "reference", *run);
        }
        int editorStalls = 0, referenceStalls = 0;
        for (const MachineStall& stall : byEditor.stalls)
            editorStalls += stall.ms > kLateLimitMs ? 1 : 0;
        for (const MachineStall& stall : byReference.stalls)
            referenceStalls += stall.ms > kLateLimitMs ? 1 : 0;
        std::printf("  pair %d (load %s): editor %s after %zu swaps%s%s, %d stalls > 8 ms; "
                    "reference %s, %d late, latest %.2f ms, %zu swaps, %s, %d stalls > 8 ms\n",
                    i + 1, LoadAverage().c_str(), byEditor.ok ? "Done" : "Failed",
                    byEditor.swaps.size(), byEditor.ok ? ", " : "",
                    byEditor.ok ? decoded(byEditor) : "", editorStalls,
                    byReference.ok ? "on time" : "would fail", byReference.lateSwaps,
                    byReference.latestMs, byReference.swaps.size(), decoded(byReference),
                    referenceStalls);
    }
    std::printf("Summary, %s, %d pairs, load average now %s\n", loaded ? "loaded" : "as found",
                pairs, LoadAverage().c_str());
    PrintSideBySide(editor, reference);
    return editor.wrong == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    bool idle = true, loaded = true;
    int runs = 10;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--idle") == 0)
            loaded = false;
        else if (std::strcmp(argv[i], "--load") == 0)
            idle = false;
        else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
    }
    int toolkitArgc = 1;
    PreferX11Display();
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(toolkitArgc, argv)) {
        std::fprintf(stderr, "Cannot start the toolkit: is there a display (DISPLAY)?\n");
        return 2;
    }
    int result = 2;
    if (wxTheApp->CallOnInit()) {
        result = 0;
        if (idle)
            result |= Measure(false, runs);
        if (loaded)
            result |= Measure(true, runs);
    }
    wxEntryCleanup();
    return result;
}
