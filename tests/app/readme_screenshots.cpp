// Takes the README's screenshots of the real windows and writes them as PNG
// files into the given folder. Run on a display, e.g.:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/normal/tests/readme_screenshots docs
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/textctrl.h>

#include "app/main_frame.h"
#include "editor/trigger_dialog.h"
#include "editor/trigger_rtc.h"
#include "programmer/screen_programmer_dialog.h"
#include "tests/support/screen_grab.h"
#include "week/week_overview_dialog.h"

namespace {

// No main loop runs in this program, so windows are only laid out and painted while this pumps
// their events. It always takes the full time, since nothing signals that drawing has finished.
void Settle(int milliseconds = 700)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void Shoot(wxWindow* window, const std::string& path)
{
    // The picture is taken from the screen, so a window lying on top would be in it.
    window->Raise();
    Settle();
    const wxImage shot = GrabFromScreen(window);
    // A line is printed only for a file that was really written.
    if (shot.IsOk() && shot.SaveFile(path, wxBITMAP_TYPE_PNG))
        std::printf("wrote %s (%d x %d)\n", path.c_str(), shot.GetWidth(), shot.GetHeight());
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string folder = argc > 1 ? argv[1] : ".";
    // The toolkit is told of the program name alone, so it does not try to parse the folder
    // argument.
    int toolkitArgc = 1;
    // The instance must be set before wxEntryStart, which otherwise has to come up with an
    // application object itself.
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(toolkitArgc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "Needs a display; try: xvfb-run -a %s\n", argv[0]);
        return 2;
    }
    wxTheApp->SetExitOnFrameDelete(false);
    // Registers the PNG handler that SaveFile needs, so it comes before the first shot.
    wxInitAllImageHandlers();

    // The insert-trigger dialog's panel reports to the window's column.
    struct ScreenshotFrame : MainFrame {
        // The frame spans x from 20 to 335. The dialogs below open at x = 360 and so do not cover
        // it.
        ScreenshotFrame() : MainFrame(MainFrame::kTitle, wxPoint(20, 20), wxSize(315, 450)) {}
        using MainFrame::m_triggerColumn;
    };
    auto* frame = new ScreenshotFrame();
    frame->Show();
    Shoot(frame, folder + "/main-window.png");

    // Times are in milliseconds: the first trigger is at 23,400,000, or 06:30, with an interval of
    // 90 minutes.
    const Program sample = {
        {6 * 3'600'000 + 30 * 60'000, 0x7C, {{true, 90 * 60'000}}},
        {9 * 3'600'000 + 15 * 60'000, 0x82, {{true, 45 * 60'000}}},
        {18 * 3'600'000, 0xFE, {{true, 2 * 3'600'000}, {false, 30 * 60'000}, {true, 3'600'000}}},
    };
    frame->SetProgram(sample);
    // Comes after SetProgram because the mark is shown only when the program has really changed.
    frame->SetModified(true);
    frame->SetSize(315, 620);
    Shoot(frame, folder + "/program.png");

    {
        // Values the timer cannot take, as marked while editing.
        const Program problems = {
            {6 * 3'600'000 + 30 * 60'000, 0x7C, {{true, 10 * 3'600'000}}},
            {9 * 3'600'000 + 15 * 60'000, 0x82, {}},
            {18 * 3'600'000, 0xFE, {{true, 2 * 3'600'000}, {false, 30 * 60'000}}},
        };
        frame->SetProgram(problems);
        frame->SetModified(true);
        Shoot(frame, folder + "/problems.png");
        // The sample has to be back before the programmer dialog, whose image is built from the
        // frame's program.
        frame->SetProgram(sample);
        frame->SetModified(true);
    }
    {
        TriggerDialog dialog(frame, *frame->m_triggerColumn, wxID_ANY, "Tavlin - Insert Trigger",
                             wxPoint(360, 20), wxSize(225, 135), wxDEFAULT_DIALOG_STYLE);
        dialog.Show();
        // ChangeValue sets the text without sending a text event.
        dialog.m_trigger->m_timeText->ChangeValue("07:45:00");
        Shoot(&dialog, folder + "/insert-trigger.png");
    }
    {
        ScreenProgrammerDialog dialog(frame);
        std::vector<uint8_t> image;
        frame->BuildDeviceImage(image);
        dialog.SetImage(image);
        dialog.SetPosition(wxPoint(360, 200));
        dialog.Show();
        Shoot(&dialog, folder + "/screen-programmer.png");
    }
    {
        // The sample with one more trigger, to show an overlap in red.
        Program overlapping = sample;
        // 19:00 falls into the third trigger's first interval, 18:00 to 20:00, and 0x80 is among
        // the bits of its 0xFE. Only the copy gets this trigger.
        overlapping.push_back({19 * 3'600'000, 0x80, {{true, 3'600'000}}});
        WeekOverviewDialog dialog(frame, ComputeWeekOverview(overlapping));
        dialog.SetPosition(wxPoint(360, 20));
        dialog.Show();
        Shoot(&dialog, folder + "/week-overview.png");
    }
    frame->Destroy();
    // Destroy only schedules the deletion, so events run once more to let the frame go before the
    // toolkit is shut down.
    Settle(100);
    wxEntryCleanup();
    return 0;
}
