// Measures full-size optical transmissions off the screen: how many runs the
// editor ended "Failed", how far each cell of the runs that ended "Done"
// strays from its nominal length, how long a whole run takes, and what an
// open but idle dialog costs in processor time. Beside them it watches the
// machine itself: a failed run is told with how late its last swap reached
// the screen and with any stall of the machine just before, which no
// program on it could have avoided. Prints figures; judges nothing.
//
//   transmission_benchmark [--runs N] [--idle | --load]
//
// Runs N transmissions (10 unless told) on the machine as found, then N with
// every core kept busy by spinning shell loops; --idle or --load runs only
// one of the two.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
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
#include "tests/programmer/machine_stalls.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kIdleMeasureTime = std::chrono::seconds(10);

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

void PrintErrors(const char* name, std::vector<double> errors)
{
    if (errors.empty()) {
        std::printf("  %s cells: none\n", name);
        return;
    }
    double sum = 0;
    for (double e : errors)
        sum += e;
    std::vector<double> magnitude;
    for (double e : errors)
        magnitude.push_back(std::fabs(e));
    std::sort(magnitude.begin(), magnitude.end());
    auto percentile = [&](double p) {
        return magnitude[std::min(magnitude.size() - 1,
                                  static_cast<std::size_t>(p * static_cast<double>(magnitude.size())))];
    };
    std::printf("  %s cells (%zu): error mean %+.3f ms; |error| p50 %.3f, p99 %.3f, max %.3f ms\n",
                name, errors.size(), sum / static_cast<double>(errors.size()), percentile(0.5),
                percentile(0.99), magnitude.back());
}

// How far back from a Failed on the dialog a stall of the machine counts as
// its cause: the late swap, the swap back to idle and the dialog's next
// look at its status all fit well within it.
constexpr auto kFailureWindow = std::chrono::milliseconds(100);

// What the sensor saw of the swap that ended a failed run: the cell it
// closed, longer than nominal by as much as the swap came late. The swap
// back to idle may follow within a millisecond; it closes no real cell.
std::string DescribeLateSwap(const std::vector<SensedSwap>& swaps)
{
    std::vector<SensedCell> cells = MeasureCells(swaps);
    if (!cells.empty() && cells.back().ms < kZeroBitMs - kLateSwapLimitMs)
        cells.pop_back();
    if (cells.empty())
        return "no whole cell seen";
    char text[160];
    std::snprintf(text, sizeof text,
                  "its last cell lasted %.2f ms for %u ms (sensor uncertainty %.2f ms)",
                  cells.back().ms, cells.back().nominalMs, cells.back().uncertaintyMs);
    return text;
}

std::string DescribeStall(const MachineStall& stall, Clock::time_point ended)
{
    char text[160];
    std::snprintf(text, sizeof text, "processor %u stalled %.2f ms, ending %.1f ms before the Failed",
                  stall.processor, stall.ms,
                  std::chrono::duration<double, std::milli>(ended - stall.ended).count());
    return text;
}

void PrintMachineStalls(const MachineStallWatch& machine, int stalledFailures, int failures)
{
    const std::vector<MachineStall> stalls = machine.All();
    int beyondLimit = 0;
    double longest = 0;
    for (const MachineStall& stall : stalls) {
        beyondLimit += stall.ms > kLateSwapLimitMs ? 1 : 0;
        longest = std::max(longest, stall.ms);
    }
    std::printf("  machine: %zu stalls of a sleeping thread of %.0f ms or more, %d beyond %u ms, "
                "longest %.2f ms; %d of the %d Failed runs had one in their last %lld ms\n",
                stalls.size(), MachineStallWatch::kShortestKeptMs, beyondLimit, kLateSwapLimitMs,
                longest, stalledFailures, failures,
                static_cast<long long>(kFailureWindow.count()));
}

// One transmission as the light sensor saw it, and how the editor ended it.
struct Run {
    bool done = false;
    std::vector<SensedSwap> swaps;
    Clock::time_point started{};
    Clock::time_point ended{};  // when the dialog showed how it ended
};

Run Transmit(ScreenProgrammerDialog& dialog)
{
    Run run;
    std::unique_ptr<LightSensor> sensor;
    // The end of the run before stays on show until the worker's countdown
    // replaces it, which on a busy machine can take longer than one check.
    bool begun = false;
    RunModal(dialog, [&] {
        if (!sensor) {
            // The sensor's spots are placed once: only when the panel shows
            // its idle phase there is the window mapped where it claims to
            // be, which on a busy machine can take a while after ShowModal.
            if (ReadPhaseFromScreen(*dialog.GetPanel()) != false)
                return false;
            sensor = std::make_unique<LightSensor>(*dialog.GetPanel());
            run.started = Clock::now();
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
        run.done = status == "Programming...Done";
        // Either end follows the panel's return to idle; the sensor has long
        // seen it 50 ms later.
        if (run.ended == Clock::time_point())
            run.ended = Clock::now();
        return Clock::now() - run.ended > std::chrono::milliseconds(50);
    });
    run.swaps = sensor->Swaps();
    return run;
}

int Measure(bool loaded, int runs)
{
    std::unique_ptr<Load> load;
    if (loaded)
        load = std::make_unique<Load>(std::thread::hardware_concurrency());
    std::printf("Machine %s (%u cores)\n", loaded ? "loaded with a spinning shell per core" : "as found",
                std::thread::hardware_concurrency());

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

    int failed = 0, wrong = 0, beyondLimit = 0;
    double largestError = 0, largestErrorUncertainty = 0, largestUncertainty = 0;
    std::vector<double> fifty, hundred;
    const double nominal = static_cast<double>(TransmissionLengthMs(image));
    const MachineStallWatch machine;
    int stalledFailures = 0;
    for (int i = 0; i < runs; ++i) {
        const Run run = Transmit(dialog);
        if (!run.done) {
            ++failed;
            std::printf("  run %d: Failed after %zu swaps; %s\n", i + 1, run.swaps.size(),
                        DescribeLateSwap(run.swaps).c_str());
            const std::vector<MachineStall> stalls =
                machine.Between(run.ended - kFailureWindow, run.ended);
            for (const MachineStall& stall : stalls)
                std::printf("    %s\n", DescribeStall(stall, run.ended).c_str());
            stalledFailures += stalls.empty() ? 0 : 1;
            continue;
        }
        const auto decoded = DecodeBytes(run.swaps);
        const bool right = decoded && *decoded == image;
        wrong += right ? 0 : 1;
        double runLargest = 0;
        for (const SensedCell& cell : MeasureCells(run.swaps)) {
            const double error = cell.ms - cell.nominalMs;
            (cell.nominalMs == kZeroBitMs ? fifty : hundred).push_back(error);
            largestUncertainty = std::max(largestUncertainty, cell.uncertaintyMs);
            if (std::fabs(error) > kLateSwapLimitMs + cell.uncertaintyMs)
                ++beyondLimit;
            runLargest = std::max(runLargest, std::fabs(error));
            if (std::fabs(error) > largestError) {
                largestError = std::fabs(error);
                largestErrorUncertainty = cell.uncertaintyMs;
            }
        }
        const double total = run.swaps.empty() ? 0.0 :
            std::chrono::duration<double, std::milli>(run.swaps.back().when - run.started).count();
        std::printf("  run %d: Done, %zu swaps, decoded %s, largest cell error %.2f ms, "
                    "Start to last swap %+.3f %% of nominal\n",
                    i + 1, run.swaps.size(), right ? "equal to the image" : "WRONG", runLargest,
                    100.0 * (total - nominal) / nominal);
    }
    std::printf("  %d of %d runs ended Failed; %d of the Done runs decoded wrong\n", failed, runs,
                wrong);
    PrintMachineStalls(machine, stalledFailures, failed);
    PrintErrors("50 ms", fifty);
    PrintErrors("100 ms", hundred);
    std::printf("  Done runs: largest cell error %.2f ms (sensor uncertainty of that cell %.2f ms, "
                "largest of any cell %.2f ms); cells beyond %u ms + their uncertainty: %d\n",
                largestError, largestErrorUncertainty, largestUncertainty, kLateSwapLimitMs,
                beyondLimit);
    return wrong == 0 && beyondLimit == 0 ? 0 : 1;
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
