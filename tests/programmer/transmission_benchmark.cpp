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
//                          [--wine TAVLIN_EXE WINDOW_TEXTS_EXE [--wine-reference EXE]
//                           [--check | --measure | --hidden]]
//   transmission_benchmark --scan-out [--runs N]
//
// Runs N pairs (10 unless told) on the machine as found, then N with every
// core kept busy by spinning shell loops; --idle or --load runs only one of
// the two.
//
// --wine adds the Windows editor under Wine to every pair, in a Wine prefix
// of its own: started with the same program as a file, its Program and
// Start buttons clicked through X (see wine_editor.h), read by the same
// sensor. With --check it is a test instead: one run of the Windows editor
// (and once more only when it failed while the witnesses saw the machine
// itself stall beyond the late limit, the rule of the end-to-end tests),
// then a reference run over the same screen area and a run of the Linux
// editor, printed side by side; exits 0 only when the Windows editor's last
// run ended "Programming...Done" and decoded exactly. With --measure the
// same runs, without the second, are printed and not judged on their
// timing: Wine gives the worker no more priority than any program (it
// cannot lower a nice value without RLIMIT_NICE), so on a busy machine it
// is held up where the Linux editor's worker is not. It exits 0 once a run
// went from Start to "Programming...Failed", or to "Programming...Done"
// with a screen that decodes exactly: a Done over swaps that do not read is
// never a timing. Each Wine run begins once the prefix's server has written
// the registry (see wine_editor.h), and prints when the registry was
// written during it.
//
// With --hidden it tests instead that runs of the Windows editor whose
// panel was hidden for 1 s end "Programming...Failed" with their reason
// (CheckWineHidden), and exits 0 only when each did.
//
// --wine-reference adds the Windows editor's own reference beside it: the
// Win32 GDI reference transmitter (reference_transmitter_windows.cpp), run
// in the same Wine prefix over the Windows editor's panel after each of its
// runs, read by the same sensor; the Windows editor's p99 is printed against
// it as well as against the Xlib reference.
//
// --scan-out runs N pairs (2 unless told) and prints what a user's screen
// makes of them: the cells more than 10 ms off their nominal length, for
// the reference (timed by deadlines, as the editor is where no frame clock
// answers) as screens of 59.94, 60, 60.05, 75 and 144 Hz would show its
// swaps (light_signal.h's scan-out model, a random frame phase each run),
// and for the editor as it was sensed, timed by this display's own frames,
// with the rate its clock measured. Run it on displays of each rate:
//   tests/support/on_own_display.sh --fps 75 -- transmission_benchmark --scan-out
#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <atk/atk.h>
#include <gtk/gtk.h>
#include <random>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/init.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include "app/display_backend.h"
#include "file/program_file_writer.h"
#include "programmer/device_image.h"
#include "programmer/screen_programmer.h"
#include "programmer/screen_programmer_dialog.h"
#include "programmer/transmission_schedule.h"
#include "tests/programmer/light_sensor.h"
#include "tests/programmer/wine_editor.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
// Where the Windows editor's dialog is placed: right of the Linux editor's,
// which lies at the top left.
constexpr int kWineDialogLeft = 640;

constexpr auto kIdleMeasureTime = std::chrono::seconds(10);
// The timer's limit on a late swap, as the benchmark counts it.
constexpr double kLateLimitMs = 8.0;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// The largest program the timer takes, with durations that give varied
// bits in its image.
Program FullSizeProgram()
{
    ProgramTrigger trigger{6 * 3600 * 1000, 0xAA, {}};
    for (uint32_t i = 0; i < 58; ++i)
        trigger.intervals.push_back({i % 3 == 0, (i * 7919u % 32768u) * 1000u});
    return Program{trigger};
}

std::vector<uint8_t> FullSizeImage()
{
    std::vector<uint8_t> image;
    EncodeDeviceImage(FullSizeProgram(), image);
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

// The most raised of this process's threads but the GUI thread, during a
// run: the editor's worker raises itself, and nothing else here does. Its
// nice value and policy as /proc tells them (the 19th and 41st fields of a
// thread's stat; the 2nd, its name, is in parentheses and may hold spaces).
std::string WorkerPriority()
{
    const std::string tasks = "/proc/self/task";
    const std::string gui = std::to_string(getpid());
    bool found = false;
    int bestNice = 0;
    int bestPolicy = 0;
    for (const auto& task : std::filesystem::directory_iterator(tasks)) {
        if (task.path().filename() == gui)
            continue;
        std::ifstream in(task.path() / "stat");
        std::string stat;
        std::getline(in, stat);
        const std::string::size_type nameEnd = stat.rfind(')');
        if (nameEnd == std::string::npos)
            continue;
        std::istringstream fields(stat.substr(nameEnd + 2));
        std::string field;
        int nice = 0;
        int policy = 0;
        for (int number = 3; fields >> field; ++number) {
            if (number == 19)
                nice = std::atoi(field.c_str());
            if (number == 41)
                policy = std::atoi(field.c_str());
        }
        if (!found || policy > bestPolicy || (policy == bestPolicy && nice < bestNice)) {
            found = true;
            bestNice = nice;
            bestPolicy = policy;
        }
    }
    if (!found)
        return "unknown";
    static const char* const policies[] = {"SCHED_OTHER", "SCHED_FIFO", "SCHED_RR",
                                           "SCHED_BATCH", "SCHED_ISO", "SCHED_IDLE"};
    const char* policy = bestPolicy >= 0 && bestPolicy < 6 ? policies[bestPolicy] : "other";
    return std::string(policy) + ", nice " + std::to_string(bestNice) +
           (geteuid() == 0 ? " (as root)" : " (as an ordinary user)");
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
    std::string status;   // the editor's last status line
    bool ok = false;      // the editor's Done; the reference had no late swap
    int lateSwaps = 0;    // confirmed more than 8 ms after their deadline
    double latestMs = 0;  // the reference's latest confirmation
    bool cutShort = false;  // the editor ended it at a late swap
    std::vector<SensedSwap> swaps;
    std::vector<MachineStall> stalls;
    std::string sensorPriority;  // how urgent the sensor's threads could be made
    std::string workerPriority;  // the editor's worker's, read during the run
    // Wine's runs: seconds after Start of the last swap seen and of each
    // write of the prefix's registry during the run.
    double lastSwapSeconds = 0;
    std::vector<double> registryWrites;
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
        if (status != "Programming...Done" && !status.StartsWith("Programming...Failed")) {
            if (!begun)
                run.workerPriority = WorkerPriority();
            begun = true;
            return false;
        }
        if (!begun)
            return false;
        run.status = status.utf8_string();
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

// The reference transmitter over the area: by default the Xlib one; with
// `wine`, the Win32 one (`program` is then Wine and the program it runs),
// which begins once the Wine prefix's server has written the registry, as
// the Windows editor's runs do.
Run TransmitByReference(const ScreenArea& area, const std::vector<uint8_t>& image,
                        std::vector<std::string> program = {TAVLIN_REFERENCE_TRANSMITTER},
                        WineEditor* wine = nullptr)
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
    for (const std::string* argument : {&x, &y, &w, &h, &hex})
        program.push_back(*argument);
    std::vector<char*> argv;
    for (std::string& argument : program)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(toChild[0]);
    close(fromChild[1]);
    FILE* out = fdopen(fromChild[0], "r");
    char line[128] = {};
    if (spawned == 0 && out != nullptr && std::fgets(line, sizeof line, out) != nullptr &&
        std::strncmp(line, "shown", 5) == 0) {
        if (wine != nullptr)
            wine->WaitAsForAPress();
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
        if (wine != nullptr)
            run.registryWrites = wine->RegistryWritesSincePress();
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

// One column of the figures: a sender and what its runs added up to.
struct Side {
    const char* name;
    const Tally& tally;
};

// One figure of every side, "a / b / c", each printed with the format.
std::string EachSide(const std::vector<Side>& sides, const char* format,
                     const std::function<double(const Tally&)>& figure)
{
    std::string text;
    char number[32];
    for (const Side& side : sides) {
        std::snprintf(number, sizeof number, format, figure(side.tally));
        text += (text.empty() ? "" : " / ") + std::string(number);
    }
    return text;
}

std::string Names(const std::vector<Side>& sides)
{
    std::string text;
    for (const Side& side : sides)
        text += (text.empty() ? "" : " / ") + std::string(side.name);
    return text;
}

void PrintCells(const char* name, const std::vector<Side>& sides,
                std::vector<double> Tally::*cells)
{
    const auto at = [cells](double p) {
        return [cells, p](const Tally& tally) { return Percentile(tally.*cells, p); };
    };
    std::printf("  %-22s p50 %s   p99 %s   max %s ms\n", name,
                EachSide(sides, "%6.3f", at(0.5)).c_str(), EachSide(sides, "%6.3f", at(0.99)).c_str(),
                EachSide(sides, "%6.3f", at(1.0)).c_str());
}

// The p99 of every side but the reference against the reference's.
void PrintRatio(const std::vector<Side>& sides, const Tally& reference,
                std::vector<double> Tally::*cells, const char* which)
{
    std::vector<Side> others;
    for (const Side& side : sides) {
        if (&side.tally != &reference)
            others.push_back(side);
    }
    std::printf("  %-22s %s (%s p99 / reference p99, %s)\n", "p99 ratio",
                EachSide(others, "%.2f",
                         [&](const Tally& tally) {
                             return Percentile(tally.*cells, 0.99) /
                                    Percentile(reference.*cells, 0.99);
                         })
                    .c_str(),
                Names(others).c_str(), which);
}

// The Windows editor's p99 against the reference of its own platform, the
// Win32 one under the same Wine.
void PrintAgainstWin32Reference(const Tally& windows, const Tally& windowsReference)
{
    const std::vector<Side> pair{{"Wine editor", windows}, {"Win32 reference", windowsReference}};
    std::printf("  Wine editor against the Win32 reference:\n");
    PrintRatio(pair, windowsReference, &Tally::all, "cells of Done / not failing runs");
    PrintRatio(pair, windowsReference, &Tally::everyRun, "every run, as far as it went");
}

void PrintSideBySide(const std::vector<Side>& sides, const Tally& reference)
{
    std::printf("  %-22s %s\n", "", Names(sides).c_str());
    std::string failed;
    for (const Side& side : sides) {
        failed += (failed.empty() ? "" : " / ") + std::to_string(side.tally.notOk) + " of " +
                  std::to_string(side.tally.runs);
    }
    std::printf("  %-22s %s\n", "Failed / would fail", failed.c_str());
    std::printf("  %-22s %s (an editor stops at the first)\n", "swaps late > 8 ms",
                EachSide(sides, "%.0f", [](const Tally& t) { return t.lateSwaps; }).c_str());
    std::printf("  %-22s %s\n", "decoded wrong",
                EachSide(sides, "%.0f", [](const Tally& t) { return t.wrong; }).c_str());
    PrintCells("50 ms cells |error|", sides, &Tally::fifty);
    PrintCells("100 ms cells |error|", sides, &Tally::hundred);
    PrintCells("all cells |error|", sides, &Tally::all);
    PrintRatio(sides, reference, &Tally::all, "cells of Done / not failing runs");
    // A cell more than 25 ms off may be told as the other kind and its
    // error counted from the wrong length: these figures are rough.
    PrintCells("every run's cells", sides, &Tally::everyRun);
    PrintRatio(sides, reference, &Tally::everyRun, "every run, as far as it went");
    std::printf("  %-22s %s %% of nominal (mean)\n", "first to last swap",
                EachSide(sides, "%+.4f", [](const Tally& t) { return Mean(t.totals); }).c_str());
    std::printf("  %-22s %s beyond 8 ms, longest %s ms\n", "machine stalls",
                EachSide(sides, "%.0f", [](const Tally& t) { return t.stallsBeyond; }).c_str(),
                EachSide(sides, "%.2f", [](const Tally& t) { return t.longestStall; }).c_str());
}

const char* Decoded(const Run& run, const std::vector<uint8_t>& image)
{
    const auto bytes = DecodeBytes(run.swaps);
    return bytes && *bytes == image ? "decoded exactly" : "decoded WRONG";
}

int StallsBeyondLimit(const Run& run)
{
    int stalls = 0;
    for (const MachineStall& stall : run.stalls)
        stalls += stall.ms > kLateLimitMs ? 1 : 0;
    return stalls;
}

// One run of the Windows editor under Wine: Start clicked through X, the
// swaps followed by the sensor until the panel has been back to idle for
// longer than any cell lasts, then the dialog's status read once.
Run TransmitByWineEditor(WineEditor& editor, const std::vector<uint8_t>& image)
{
    Run run;
    const wxRect panel = editor.Panel();
    const int y = panel.y + panel.height / 2;
    const wxPoint left(panel.x + panel.width / 4, y), right(panel.x + panel.width * 3 / 4, y);
    if (ReadPhaseAt(left, right) != false) {
        run.status = "(its panel was not on the screen in its idle phase)";
        return run;
    }
    const LightSensor sensor(left, right);
    if (!sensor.Watching() || !editor.PressStart()) {
        run.status = "(the sensor did not start or Start could not be clicked)";
        return run;
    }
    const Clock::time_point pressed = Clock::now();
    // The countdown shows no swap; after it no cell holds a second.
    const Clock::time_point giveUp = Clock::now() +
                                     std::chrono::milliseconds(TransmissionLengthMs(image)) +
                                     std::chrono::seconds(30);
    while (Clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const std::vector<SensedSwap> swaps = sensor.Swaps();
        if (!swaps.empty() && !swaps.back().inverted &&
            Clock::now() - swaps.back().when > std::chrono::seconds(1))
            break;
    }
    run.registryWrites = editor.RegistryWritesSincePress();
    run.status = editor.ReadStatus();
    run.ok = run.status == "Programming...Done";
    run.cutShort = run.status.rfind("Programming...Failed", 0) == 0;
    run.lateSwaps = run.cutShort ? 1 : 0;
    run.swaps = sensor.Swaps();
    run.stalls = sensor.Stalls();
    run.sensorPriority = sensor.Priority();
    if (!run.swaps.empty())
        run.lastSwapSeconds = std::chrono::duration<double>(run.swaps.back().when - pressed).count();
    return run;
}

void PrintWineRun(const Run& run, const std::vector<uint8_t>& image)
{
    std::printf("    Wine editor \"%s\" after %zu swaps, %s, %d stalls > 8 ms (load %s)\n",
                run.status.c_str(), run.swaps.size(), Decoded(run, image), StallsBeyondLimit(run),
                LoadAverage().c_str());
    if (!run.ok && run.cutShort)
        PrintStallsBeforeTheEnd(run);
    std::printf("      last swap %.1f s after Start; the prefix's registry written during the run:",
                run.lastSwapSeconds);
    for (const double written : run.registryWrites)
        std::printf(" at %.1f s", written);
    std::printf("%s\n", run.registryWrites.empty() ? " never" : "");
    if (run.ok && std::string(Decoded(run, image)) != "decoded exactly")
        PrintCellsOutOfShape("Wine editor", run);
}

// The Win32 reference over the Windows editor's panel, in its Wine prefix,
// printed as the Windows editor's runs are.
Run TransmitByWineReference(WineEditor& wine, const std::string& referenceExe,
                            const std::vector<uint8_t>& image)
{
    const wxRect panel = wine.Panel();
    const Run run = TransmitByReference({panel.GetPosition(), panel.GetSize()}, image,
                                        wine.CommandFor(referenceExe), &wine);
    std::printf("    Win32 reference %s, %d late, latest %.2f ms, %zu swaps, %s, %d stalls > 8 ms "
                "(load %s); the prefix's registry written during the run:",
                run.ok ? "on time" : "would fail", run.lateSwaps, run.latestMs, run.swaps.size(),
                Decoded(run, image), StallsBeyondLimit(run), LoadAverage().c_str());
    for (const double written : run.registryWrites)
        std::printf(" at %.1f s", written);
    std::printf("%s\n", run.registryWrites.empty() ? " never" : "");
    if (run.ok && std::string(Decoded(run, image)) != "decoded exactly")
        PrintCellsOutOfShape("Win32 reference", run);
    return run;
}

double NominalFirstToLast(const std::vector<uint8_t>& image)
{
    const std::vector<TransmissionCell> cells = ScheduleCells(image);
    double nominal = 0;
    for (std::size_t cell = 1; cell < cells.size(); ++cell)
        nominal += cells[cell].holdMs;
    return nominal;
}

int Measure(bool loaded, int pairs, WineEditor* wine, const std::string& wineReference)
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

    const double nominalFirstToLast = NominalFirstToLast(image);
    Tally editor, reference, windows, windowsReference;
    for (int i = 0; i < pairs; ++i) {
        ScreenArea area;
        const Run byEditor = TransmitByEditor(dialog, area);
        if (i == 0) {
            std::printf("  light sensor's sampler and witnesses: %s\n",
                        byEditor.sensorPriority.c_str());
            std::printf("  editor's worker: %s\n", byEditor.workerPriority.c_str());
        }
        editor.Add(byEditor, image, nominalFirstToLast);
        const Run byReference = TransmitByReference(area, image);
        reference.Add(byReference, image, nominalFirstToLast);
        if (!byEditor.ok)
            PrintStallsBeforeTheEnd(byEditor);
        for (const Run* run : {&byEditor, &byReference}) {
            if (run->ok && std::string(Decoded(*run, image)) != "decoded exactly")
                PrintCellsOutOfShape(run == &byEditor ? "editor" : "reference", *run);
        }
        std::printf("  pair %d (load %s): editor %s after %zu swaps%s%s, %d stalls > 8 ms; "
                    "reference %s, %d late, latest %.2f ms, %zu swaps, %s, %d stalls > 8 ms\n",
                    i + 1, LoadAverage().c_str(), byEditor.ok ? "Done" : "Failed",
                    byEditor.swaps.size(), byEditor.ok ? ", " : "",
                    byEditor.ok ? Decoded(byEditor, image) : "", StallsBeyondLimit(byEditor),
                    byReference.ok ? "on time" : "would fail", byReference.lateSwaps,
                    byReference.latestMs, byReference.swaps.size(), Decoded(byReference, image),
                    StallsBeyondLimit(byReference));
        if (wine != nullptr) {
            const Run byWine = TransmitByWineEditor(*wine, image);
            windows.Add(byWine, image, nominalFirstToLast);
            PrintWineRun(byWine, image);
            if (!wineReference.empty())
                windowsReference.Add(TransmitByWineReference(*wine, wineReference, image), image,
                                     nominalFirstToLast);
        }
    }
    std::printf("Summary, %s, %d pairs, load average now %s\n", loaded ? "loaded" : "as found",
                pairs, LoadAverage().c_str());
    std::vector<Side> sides{{"editor", editor}, {"reference", reference}};
    if (wine != nullptr)
        sides.push_back({"Wine editor", windows});
    if (!wineReference.empty())
        sides.push_back({"Win32 reference", windowsReference});
    PrintSideBySide(sides, reference);
    if (!wineReference.empty())
        PrintAgainstWin32Reference(windows, windowsReference);
    return editor.wrong == 0 && windows.wrong == 0 ? 0 : 1;
}

// Cells more than 10 ms off their nominal length, and all cells, of runs.
struct OffCells {
    int off = 0, cells = 0;
    void Add(const std::vector<SensedSwap>& swaps)
    {
        for (const SensedCell& cell : MeasureCells(swaps)) {
            ++cells;
            off += std::fabs(cell.ms - cell.nominalMs) > 10.0 ? 1 : 0;
        }
    }
    std::string Text() const
    {
        if (cells == 0)
            return "-";
        char text[64];
        std::snprintf(text, sizeof text, "%d of %d (%.1f %%)", off, cells, 100.0 * off / cells);
        return text;
    }
};

// What the dialog tells screen readers of the clock that timed its run.
std::string FrameTimingOf(ScreenProgrammerDialog& dialog)
{
    auto* widget = static_cast<GtkWidget*>(dialog.GetPanel()->GetHandle());
    AtkObject* accessible = widget ? gtk_widget_get_accessible(widget) : nullptr;
    const char* description = accessible ? atk_object_get_description(accessible) : nullptr;
    return description != nullptr && *description != '\0' ? description
                                                           : "timed by deadlines (no frame clock)";
}

int ScanOutTable(int pairs)
{
    std::printf("Machine as found (%u cores), load average %s\n",
                std::thread::hardware_concurrency(), LoadAverage().c_str());
    const std::vector<uint8_t> image = FullSizeImage();
    ScreenProgrammerDialog dialog(nullptr);
    dialog.SetImage(image);
    dialog.Move(0, 0);
    std::vector<Run> editorRuns, referenceRuns;
    for (int i = 0; i < pairs; ++i) {
        ScreenArea area;
        editorRuns.push_back(TransmitByEditor(dialog, area));
        referenceRuns.push_back(TransmitByReference(area, image));
        std::printf("  pair %d (load %s): editor %s, %s; reference %s, %s\n", i + 1,
                    LoadAverage().c_str(), editorRuns.back().status.c_str(),
                    Decoded(editorRuns.back(), image),
                    referenceRuns.back().ok ? "on time" : "late", Decoded(referenceRuns.back(), image));
    }
    const std::string timing = FrameTimingOf(dialog);
    std::printf("Editor: %s\n", timing.c_str());
    // The editor's own rate, where its clock told one.
    double editorHz = 0;
    std::sscanf(timing.c_str(), "Timed by the screen's %lf Hz", &editorHz);

    if (editorHz > 0) {
        // The editor's cells in the frames of its clock: how far each lies
        // from a whole number of frames, and the middle short and long cell.
        const double frame = 1000.0 / editorHz;
        double farthest = 0;
        std::vector<double> shortCells, longCells;
        int runsDone = 0, exact = 0;
        for (const Run& run : editorRuns) {
            runsDone += run.ok ? 1 : 0;
            exact += std::string(Decoded(run, image)) == "decoded exactly" ? 1 : 0;
            for (const SensedCell& cell : MeasureCells(run.swaps)) {
                farthest = std::max(farthest,
                                    std::fabs(cell.ms - std::round(cell.ms / frame) * frame));
                (cell.nominalMs == kOneBitMs ? longCells : shortCells).push_back(cell.ms);
            }
        }
        std::printf("Editor in frames of %.3f ms: %d of %d runs Done, %d decoded exactly; every "
                    "cell within %.2f ms of whole frames; median short cell %.2f ms (%.3f "
                    "frames), median long cell %.2f ms (%.3f frames)\n",
                    frame, runsDone, pairs, exact, farthest, Percentile(shortCells, 0.5),
                    Percentile(shortCells, 0.5) / frame, Percentile(longCells, 0.5),
                    Percentile(longCells, 0.5) / frame);
    }

    struct Screen {
        const char* name;
        double hz;
        double skipped;
    };
    const Screen screens[] = {{"59.94 Hz", 59.94, 0},   {"60 Hz", 60, 0},   {"60.05 Hz", 60.05, 0},
                              {"75 Hz", 75, 0},         {"144 Hz", 144, 0},
                              {"59.94 Hz, 1 % of frames skipped", 59.94, 0.01}};
    std::printf("Cells more than 10 ms off nominal, %d full-size runs each\n", pairs);
    std::printf("  %-34s %-26s %s\n", "screen", "editor (its own frames)",
                "reference (deadlines, scan-out model)");
    std::mt19937 random(20270101);
    for (const Screen& screen : screens) {
        const double period = 1000.0 / screen.hz;
        OffCells reference, editor;
        for (const Run& run : referenceRuns) {
            std::uniform_real_distribution<double> phase(0.0, period);
            reference.Add(ScanOut(run.swaps, period, phase(random), screen.skipped, random));
        }
        const bool editorsScreen =
            screen.skipped == 0 && editorHz > 0 && std::fabs(editorHz - screen.hz) < 0.03;
        if (editorsScreen) {
            for (const Run& run : editorRuns)
                editor.Add(run.swaps);
        }
        std::printf("  %-34s %-26s %s\n", screen.name,
                    editorsScreen ? editor.Text().c_str() : "(another display)",
                    reference.Text().c_str());
    }
    return 0;
}

// Runs command and waits for it; true when it ended with exit code 0.
bool RunCommand(std::vector<std::string> command)
{
    std::vector<char*> argv;
    for (std::string& argument : command)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int status = 1;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The test of the Windows editor's runs whose panel was not wholly on the
// screen, under Wine: each is hidden for 1 s once the sensor has seen its
// swaps begin, and must end "Programming...Failed" with its reason. What
// Wine can show: another Win32 window over the panel (Wine's Notepad, in
// the same prefix, moved there and activated). Not a minimised dialog:
// Wine minimises a Win32 window that the window manager iconified only
// when it has a minimise box, which the dialog has not.
int CheckWineHidden(WineEditor& wine)
{
    const wxRect panel = wine.Panel();
    // Notepad, started first, lies below the dialog until a case needs it.
    std::vector<std::string> notepad = wine.CommandFor("notepad");
    std::vector<char*> argv;
    for (std::string& argument : notepad)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t notepadPid = -1;
    std::string found;
    if (posix_spawnp(&notepadPid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        std::printf("FAIL: Notepad did not start under Wine\n");
        return 1;
    }
    FILE* search = popen("timeout 60 xdotool search --sync --onlyvisible --name Notepad", "r");
    char line[64] = {};
    if (search != nullptr && std::fgets(line, sizeof line, search) != nullptr)
        found = std::string(line, std::strcspn(line, "\n"));
    if (search != nullptr)
        pclose(search);
    // Well below the dialog, which lies at the top of the screen.
    const std::string away = "650";
    if (found.empty() || !RunCommand({"xdotool", "windowmove", "--sync", found, "0", away})) {
        std::printf("FAIL: Notepad's window was not found under Wine or not moved\n");
        kill(notepadPid, SIGTERM);
        waitpid(notepadPid, nullptr, 0);
        return 1;
    }
    struct Case {
        const char* name;
        std::vector<std::string> hide, show;
        const char* status;
    };
    const Case cases[] = {
        {"another program's window over the panel for 1 s",
         {"xdotool", "windowmove", "--sync", found, std::to_string(panel.x),
          std::to_string(panel.y), "windowactivate", "--sync", found},
         {"xdotool", "windowmove", "--sync", found, "0", away, "windowactivate", "--sync",
          wine.DialogWindow()},
         "Programming...Failed: the panel was covered"},
        // Half the panel beyond the screen's right edge, then back where
        // the editor's dialog was placed.
        {"the dialog moved half off the screen for 1 s",
         {"xdotool", "windowmove", "--sync", wine.DialogWindow(),
          std::to_string(wxGetDisplaySize().x - (panel.x - kWineDialogLeft) - panel.width / 2),
          "0"},
         {"xdotool", "windowmove", "--sync", wine.DialogWindow(),
          std::to_string(kWineDialogLeft), "0"},
         "Programming...Failed: the panel was off the screen"},
    };
    const int y = panel.y + panel.height / 2;
    const wxPoint left(panel.x + panel.width / 4, y), right(panel.x + panel.width * 3 / 4, y);
    int result = 0;
    for (const Case& c : cases) {
        std::string failure;
        const LightSensor sensor(left, right);
        if (ReadPhaseAt(left, right) != false)
            failure = "its panel was not on the screen in its idle phase";
        else if (!sensor.Watching() || !wine.PressStart())
            failure = "the sensor did not start or Start could not be clicked";
        // The countdown shows no swap; the first comes seconds after Start.
        const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(30);
        while (failure.empty() && sensor.Swaps().empty()) {
            if (Clock::now() > giveUp)
                failure = "the sensor saw no swap within 30 s of Start";
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (failure.empty() && !RunCommand(c.hide))
            failure = "it could not be hidden";
        std::this_thread::sleep_for(std::chrono::seconds(1));
        if (failure.empty() && !RunCommand(c.show))
            failure = "it could not be shown again";
        const std::string status = failure.empty() ? wine.ReadStatus() : "";
        if (failure.empty() && status != c.status)
            failure = "it ended \"" + status + "\"";
        std::printf("%s: %s: %s\n", failure.empty() ? "ok" : "FAIL", c.name,
                    failure.empty() ? c.status : failure.c_str());
        if (!failure.empty())
            result = 1;
    }
    kill(notepadPid, SIGTERM);
    waitpid(notepadPid, nullptr, 0);
    return result;
}

// The test of the Windows editor's transmission under Wine, or with judge
// false its measurement, beside a reference run over the same screen area
// and a run of the Linux editor.
int CheckWineEditor(WineEditor& wine, const std::string& wineReference, bool judge)
{
    std::printf("Machine as found (%u cores), load average %s\n",
                std::thread::hardware_concurrency(), LoadAverage().c_str());
    const std::vector<uint8_t> image = FullSizeImage();
    const double nominalFirstToLast = NominalFirstToLast(image);
    Tally windows, reference;
    Run byWine = TransmitByWineEditor(wine, image);
    std::printf("  light sensor's sampler and witnesses: %s\n", byWine.sensorPriority.c_str());
    PrintWineRun(byWine, image);
    windows.Add(byWine, image, nominalFirstToLast);
    if (judge && byWine.status == "Programming...Failed" && StallsBeyondLimit(byWine) > 0) {
        std::printf("restart: the run ended Failed while the machine stalled beyond 8 ms\n");
        byWine = TransmitByWineEditor(wine, image);
        PrintWineRun(byWine, image);
        windows.Add(byWine, image, nominalFirstToLast);
    }
    Tally windowsReference;
    if (!wineReference.empty())
        windowsReference.Add(TransmitByWineReference(wine, wineReference, image), image,
                             nominalFirstToLast);
    const wxRect panel = wine.Panel();
    const Run byReference = TransmitByReference({panel.GetPosition(), panel.GetSize()}, image);
    reference.Add(byReference, image, nominalFirstToLast);
    std::printf("    reference %s, %d late, latest %.2f ms, %zu swaps, %s, %d stalls > 8 ms\n",
                byReference.ok ? "on time" : "would fail", byReference.lateSwaps,
                byReference.latestMs, byReference.swaps.size(), Decoded(byReference, image),
                StallsBeyondLimit(byReference));
    // The Linux editor's run of the same image, for its figures beside the
    // Windows editor's; it is judged by the Linux build's own tests.
    Tally linux;
    {
        ScreenProgrammerDialog dialog(nullptr);
        dialog.SetImage(image);
        dialog.Move(0, 0);
        ScreenArea area;
        const Run byEditor = TransmitByEditor(dialog, area);
        linux.Add(byEditor, image, nominalFirstToLast);
        std::printf("    Linux editor %s after %zu swaps%s%s, %d stalls > 8 ms\n",
                    byEditor.ok ? "Done" : "Failed", byEditor.swaps.size(), byEditor.ok ? ", " : "",
                    byEditor.ok ? Decoded(byEditor, image) : "", StallsBeyondLimit(byEditor));
    }
    std::printf("Summary, load average now %s\n", LoadAverage().c_str());
    std::vector<Side> sides{{"Wine editor", windows}};
    if (!wineReference.empty())
        sides.push_back({"Win32 reference", windowsReference});
    sides.push_back({"Linux editor", linux});
    sides.push_back({"reference", reference});
    PrintSideBySide(sides, reference);
    if (!wineReference.empty())
        PrintAgainstWin32Reference(windows, windowsReference);
    const bool exact = std::string(Decoded(byWine, image)) == "decoded exactly";
    if (!judge) {
        const bool ran = !byWine.swaps.empty() && (byWine.ok || byWine.cutShort);
        const bool honest = !byWine.ok || exact;
        std::printf("%s: the Windows editor under Wine sent the full %zu-byte image: \"%s\", "
                    "%s (%s)\n",
                    ran && honest ? "MEASURED" : "FAIL", image.size(), byWine.status.c_str(),
                    Decoded(byWine, image),
                    !honest ? "a Done the screen does not bear out" : "timing measured, not judged");
        return ran && honest ? 0 : 1;
    }
    const bool passed = byWine.ok && exact;
    std::printf("%s: the Windows editor under Wine sent the full %zu-byte image: \"%s\", %s\n",
                passed ? "PASS" : "FAIL", image.size(), byWine.status.c_str(),
                Decoded(byWine, image));
    return passed ? 0 : 1;
}

// A folder of its own under the temporary folder, removed with it.
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        char name[] = "/tmp/tavlin-wine-XXXXXX";
        if (mkdtemp(name) != nullptr)
            m_path = name;
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

}  // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    bool idle = true, loaded = true, check = false, measure = false, scanOut = false,
         hidden = false;
    int runs = 0;
    std::string tavlinExe, windowTextsExe, wineReference;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--idle") == 0)
            loaded = false;
        else if (std::strcmp(argv[i], "--load") == 0)
            idle = false;
        else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--wine") == 0 && i + 2 < argc) {
            tavlinExe = argv[++i];
            windowTextsExe = argv[++i];
        } else if (std::strcmp(argv[i], "--wine-reference") == 0 && i + 1 < argc) {
            wineReference = std::filesystem::absolute(argv[++i]).string();
        } else if (std::strcmp(argv[i], "--check") == 0)
            check = true;
        else if (std::strcmp(argv[i], "--measure") == 0)
            measure = true;
        else if (std::strcmp(argv[i], "--hidden") == 0)
            hidden = true;
        else if (std::strcmp(argv[i], "--scan-out") == 0)
            scanOut = true;
        else {
            std::fprintf(stderr, "usage: transmission_benchmark [--runs N] [--idle | --load] "
                                 "[--wine TAVLIN_EXE WINDOW_TEXTS_EXE [--wine-reference EXE] "
                                 "[--check | --measure | --hidden]]\n"
                                 "       transmission_benchmark --scan-out [--runs N]\n");
            return 2;
        }
    }
    if (runs == 0)
        runs = scanOut ? 2 : 10;
    if ((check || measure || hidden || !wineReference.empty()) && tavlinExe.empty()) {
        std::fprintf(stderr, "--check, --measure, --hidden and --wine-reference run the Windows editor: "
                             "they need --wine\n");
        return 2;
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
        // The Windows editor, its program file and its Wine prefix live in
        // a folder of their own for the whole run.
        TemporaryFolder folder;
        std::unique_ptr<WineEditor> wine;
        if (!tavlinExe.empty()) {
            const std::string programFile = folder.Path() + "/full_size.tvl";
            std::ofstream(programFile, std::ios::binary) << FormatProgramFile(FullSizeProgram());
            // Right of the Linux editor's dialog, which lies at the top left.
            wine = std::make_unique<WineEditor>(std::filesystem::absolute(tavlinExe).string(),
                                                std::filesystem::absolute(windowTextsExe).string(),
                                                folder.Path() + "/prefix", programFile,
                                                kWineDialogLeft);
            if (!wine->Failure().empty()) {
                std::printf("FAIL: the Windows editor under Wine: %s\n", wine->Failure().c_str());
                result = 1;
            }
        }
        if (result == 0 && hidden)
            result = CheckWineHidden(*wine);
        else if (result == 0 && scanOut)
            result = ScanOutTable(runs);
        else if (result == 0 && (check || measure))
            result = CheckWineEditor(*wine, wineReference, check);
        else if (result == 0) {
            if (idle)
                result |= Measure(false, runs, wine.get(), wineReference);
            if (loaded)
                result |= Measure(true, runs, wine.get(), wineReference);
        }
    }
    wxEntryCleanup();
    return result;
}
