// Prints how long View > Week Overview takes to open with a full program of
// 127 bytes (20 triggers of one interval, every day ticked): from the menu
// command to the chart's first paint, and the computation alone.
// Run under a display, e.g.: xvfb-run -a build/normal/tests/week_overview_benchmark
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/menu.h>
#include <wx/modalhook.h>

#include "app/main_frame.h"
#include "week/week_chart.h"
#include "week/week_overview_dialog.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Instead of the dialog's own modal loop: shows it, waits for the chart's
// first paint, and closes it.
class OpenUntilPainted : public wxModalDialogHook {
public:
    Clock::time_point painted;

protected:
    int Enter(wxDialog* dialog) override
    {
        bool paintSeen = false;
        wxWindow* chart = dialog->FindWindow("weekChart");
        // Runs before the chart's own paint handler, which is called next.
        chart->Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
            paintSeen = true;
            event.Skip();
        });
        dialog->Show();
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
        while (!paintSeen && Clock::now() < deadline) {
            wxTheApp->ProcessPendingEvents();
            wxTheApp->Yield(true);
        }
        if (!paintSeen)
            std::fprintf(stderr, "The chart was not painted within 5 s\n");
        painted = Clock::now();
        dialog->Hide();
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

Program FullProgram()
{
    Program program;
    for (uint32_t i = 0; i < 20; ++i)
        program.push_back({i * 4'000'000, 0xFE, {{i % 2 == 0, 5'000'000}}});
    return program;
}

void Print(const char* what, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double v : ms)
        sum += v;
    std::printf("%-44s n=%3zu  mean %8.3f ms  p50 %8.3f ms  max %8.3f ms\n", what, ms.size(),
                sum / static_cast<double>(ms.size()), ms[ms.size() / 2], ms.back());
}

}  // namespace

int main(int argc, char** argv)
{
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "Needs a display; try: xvfb-run -a %s\n", argv[0]);
        return 2;
    }
    wxTheApp->SetExitOnFrameDelete(false);

    // The command is found by its handler, as the GUI tests find theirs.
    struct BenchmarkFrame : MainFrame {
        BenchmarkFrame() : MainFrame(MainFrame::kTitle, wxDefaultPosition, wxSize(315, 450)) {}
        using MainFrame::MenuItemId;
    };
    auto* frame = new BenchmarkFrame();
    frame->Show();
    frame->SetProgram(FullProgram());
    std::vector<uint8_t> image;
    frame->BuildDeviceImage(image);
    std::printf("Week Overview of a program of %zu bytes:\n", image.size());

    // The main window settles first, as it has long done when a person opens the overview.
    for (const Clock::time_point settled = Clock::now() + std::chrono::milliseconds(500);
         Clock::now() < settled;) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
    }

    const int command = frame->MenuItemId(&MainFrame::OnWeekOverview);
    OpenUntilPainted hook;
    hook.Register();
    std::vector<double> open;
    std::vector<double> compute;
    for (int run = 0; run < 30; ++run) {
        const Clock::time_point start = Clock::now();
        wxCommandEvent event(wxEVT_MENU, command);
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
        open.push_back(std::chrono::duration<double, std::milli>(hook.painted - start).count());

        const Clock::time_point computeStart = Clock::now();
        const WeekOverview overview = ComputeWeekOverview(frame->GetProgram());
        compute.push_back(MsSince(computeStart));
        if (overview.notes.empty())
            return 1;
    }
    hook.Unregister();
    // The first opening also loads what the toolkit shares with every later one.
    std::printf("%-44s %8.3f ms\n", "first opening, menu command to first paint", open.front());
    Print("later openings, menu command to first paint", {open.begin() + 1, open.end()});
    Print("computing the overview alone", compute);

    frame->Destroy();
    wxTheApp->ProcessPendingEvents();
    wxEntryCleanup();
    return 0;
}
