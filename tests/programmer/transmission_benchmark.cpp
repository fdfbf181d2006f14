// Measures a full-size optical transmission off the screen: how far each cell
// strays from its nominal length, how long the whole takes, and what an open
// but idle dialog costs in processor time. Prints figures; judges nothing.
//
//   transmission_benchmark [--load]
//
// --load keeps every core busy with spinning shell loops while it measures.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <spawn.h>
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

int Measure(bool loaded)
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

    // A full transmission.
    std::unique_ptr<LightSensor> sensor;
    Clock::time_point started{}, done{};
    RunModal(dialog, [&] {
        if (!sensor) {
            sensor = std::make_unique<LightSensor>(*dialog.GetPanel());
            started = Clock::now();
            wxCommandEvent click(wxEVT_BUTTON, dialog.GetStartStopButton()->GetId());
            click.SetEventObject(dialog.GetStartStopButton());
            dialog.GetStartStopButton()->GetEventHandler()->ProcessEvent(click);
            return false;
        }
        if (dialog.GetStatus()->GetLabel() != "Programming...Done")
            return false;
        // The sensor may have missed a swap; it has long seen the last one
        // a second after Done.
        if (done == Clock::time_point())
            done = Clock::now();
        return sensor->SwapCount() >= image.size() * kCellsPerByte ||
               Clock::now() - done > std::chrono::seconds(1);
    });
    const std::vector<SensedSwap> swaps = sensor->Swaps();
    sensor.reset();

    const auto decoded = DecodeBytes(swaps);
    std::printf("  %zu bytes sent, %zu swaps seen, decoded %s\n", image.size(), swaps.size(),
                decoded && *decoded == image ? "equal to the image" : "WRONG");
    std::vector<double> fifty, hundred;
    for (const SensedCell& cell : MeasureCells(swaps))
        (cell.nominalMs == 50 ? fifty : hundred).push_back(cell.ms - cell.nominalMs);
    {
        const std::vector<SensedCell> cells = MeasureCells(swaps);
        std::vector<std::size_t> order(cells.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return std::fabs(cells[a].ms - cells[a].nominalMs) > std::fabs(cells[b].ms - cells[b].nominalMs);
        });
        std::printf("  worst cells:");
        for (std::size_t i = 0; i < std::min<std::size_t>(order.size(), 6); ++i)
            std::printf(" #%zu %.1f/%u", order[i], cells[order[i]].ms, cells[order[i]].nominalMs);
        std::printf("\n");
    }
    PrintErrors("50 ms", fifty);
    PrintErrors("100 ms", hundred);
    if (!swaps.empty()) {
        const double nominal = static_cast<double>(TransmissionLengthMs(image));
        const double total =
            std::chrono::duration<double, std::milli>(swaps.back().when - started).count();
        std::printf("  Start to last swap: %.1f ms, nominal %.0f ms, off by %+.3f %%\n", total,
                    nominal, 100.0 * (total - nominal) / nominal);
        const double firstToLast =
            std::chrono::duration<double, std::milli>(swaps.back().when - swaps.front().when).count();
        const double nominalFirstToLast = nominal - kCountdownSteps * kCountdownStepMs - kGapCellMs;
        std::printf("  first to last swap: %.1f ms, nominal %.0f ms, off by %+.3f %%\n",
                    firstToLast, nominalFirstToLast,
                    100.0 * (firstToLast - nominalFirstToLast) / nominalFirstToLast);
    }
    return decoded && *decoded == image ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const bool loaded = argc > 1 && std::strcmp(argv[1], "--load") == 0;
    int toolkitArgc = 1;
    PreferX11Display();
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(toolkitArgc, argv)) {
        std::fprintf(stderr, "Cannot start the toolkit: is there a display (DISPLAY)?\n");
        return 2;
    }
    int result = 2;
    if (wxTheApp->CallOnInit())
        result = Measure(loaded);
    wxEntryCleanup();
    return result;
}
