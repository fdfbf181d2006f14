// The screen programmer dialog: sends a device image to the timer by
// flashing its panel, with a countdown, a progress gauge and Start/Stop.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <wx/dialog.h>

#include "programmer/screen_programmer_thread.h"

class FrameClock;
class PanelPainter;
class PanelWatch;
class ScreenKeptAwake;
class ScreenProgrammer;
class TransmissionTime;
class UrgentThread;
class wxBoxSizer;
class wxButton;
class wxGauge;
class wxStaticText;

// The display its worker reports to: the worker's updates are queued to the
// dialog itself, so any still pending when it closes die with it.
class ScreenProgrammerDialog : public wxDialog, public TransmissionDisplay {
public:
    explicit ScreenProgrammerDialog(wxWindow* parent);
    ~ScreenProgrammerDialog() override;

    // The image to send; the gauge counts its ten cells per byte. Set it
    // before the dialog is shown.
    void SetImage(const std::vector<uint8_t>& image);

    const std::vector<uint8_t>& GetImage() const { return m_image; }
    wxStaticText* GetStatus() const { return m_status; }
    wxStaticText* GetTimeLine() const { return m_timeLine; }
    wxGauge* GetGauge() const { return m_gauge; }
    ScreenProgrammer* GetPanel() const { return m_panel; }
    wxButton* GetStartStopButton() const { return m_startStop; }

    virtual void OnStartStop(wxCommandEvent& event);
    virtual void OnCharHook(wxKeyEvent& event);

protected:
    // Worker thread. Overridable so that a test can report a swap held up,
    // as a stalled desktop holds it up.
    std::optional<Clock::time_point> ShowSwap(bool reset, const SwapTarget& target) override;
    FrameClock* FrameClockForRun() override;
    PanelWatch* PanelWatchForRun() override;
    // Ends the worker and waits for it. A class that overrides what the
    // worker calls ends it in its own destructor, before its part is gone.
    void EndWorker();

    wxBoxSizer* m_topSizer = nullptr;
    wxStaticText* m_status = nullptr;
    wxGauge* m_gauge = nullptr;
    // How long the transmission takes, and while it runs how long is left.
    wxStaticText* m_timeLine = nullptr;
    ScreenProgrammer* m_panel = nullptr;
    wxButton* m_startStop = nullptr;
    std::unique_ptr<ScreenProgrammerThread> m_thread;
    std::vector<uint8_t> m_image;
    // Made on the first Start, once the panel is on the screen; the worker
    // uses it only during runs, which begin after it exists.
    std::unique_ptr<PanelPainter> m_painter;
    // The screen's frame clock, made with the painter where one answers.
    std::unique_ptr<FrameClock> m_frameClock;
    // Made with the painter: what may keep the panel from the screen.
    std::unique_ptr<PanelWatch> m_watch;

private:
    // The worker's updates, queued by it and applied here on the GUI thread.
    void PostStatus(uint64_t run, const std::string& text) override;
    void PostProgress(uint64_t run, int cellsBegun) override;
    void PostFinished(uint64_t run, int cellsBegun, bool done) override;
    void PostFailed(uint64_t run, int cellsBegun, RunFailure failure) override;
    void ShowEnd(int cellsBegun, const wxString& status);
    void PostSwap(uint64_t swap, bool reset) override;
    void PostForRun(uint64_t run, std::function<void()> update);

    void ShowStatus(const wxString& text);
    void ShowRunning(bool running);
    void StartWorker();
    void DrawSwap(bool reset);
    void OnPanelSize(wxSizeEvent& event);
    void OnDialogSize(wxSizeEvent& event);
    // Disables Start, and says why, where the screen's work area cannot
    // hold the dialog with its whole panel.
    void CheckRoom();
    void OnPanelPaint(wxPaintEvent& event);
    // The time line follows the worker's updates, at most once a second.
    void ShowRunStart();
    void ShowTimeLeft();
    void ShowTotalTime();

    // What the button offers: Stop while a run is shown as under way. Start
    // and Stop follow this, not the worker, which may be a step ahead.
    bool m_runShown = false;
    bool m_tooSmall = false;

    // The GUI thread draws the swaps where the worker cannot paint them
    // itself, and every expose, so it is as urgent as the worker for as long
    // as the dialog is open.
    std::unique_ptr<UrgentThread> m_urgentDrawing;

    // The screen stays awake from Start to the end of the run.
    std::unique_ptr<ScreenKeptAwake> m_awake;
    bool m_frameClockAsked = false;
    bool m_workerEnded = false;
    void MakeFrameClock(bool forStart);
    void ShowFrameTiming();

    std::unique_ptr<TransmissionTime> m_time;
    Clock::time_point m_runShownAt;
    Clock::time_point m_timeShownAt;

    wxDECLARE_EVENT_TABLE();
};
