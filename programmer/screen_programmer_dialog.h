// The screen programmer dialog: sends a device image to the timer by
// flashing its panel, with a countdown, a progress gauge and Start/Stop.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/dialog.h>

class ScreenProgrammer;
class ScreenProgrammerThread;
class TransmissionTime;
class UrgentThread;
class wxBoxSizer;
class wxButton;
class wxGauge;
class wxStaticText;

class ScreenProgrammerDialog : public wxDialog {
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

protected:
    // Puts a swap the worker asked for on the screen. Virtual so that a test
    // can hold up the drawing as a busy desktop does.
    virtual void DrawSwap(bool reset);

    wxBoxSizer* m_topSizer = nullptr;
    wxStaticText* m_status = nullptr;
    wxGauge* m_gauge = nullptr;
    // How long the transmission takes, and while it runs how long is left.
    wxStaticText* m_timeLine = nullptr;
    ScreenProgrammer* m_panel = nullptr;
    wxButton* m_startStop = nullptr;
    std::unique_ptr<ScreenProgrammerThread> m_thread;
    std::vector<uint8_t> m_image;

private:
    // The worker's updates, queued by it and applied here on the GUI thread.
    friend class ScreenProgrammerThread;
    void PostStatus(uint64_t run, const std::string& text);
    void PostProgress(uint64_t run, int value);
    void PostDone(uint64_t run);
    void PostFailed(uint64_t run);
    void PostSwap(uint64_t swap, bool reset);
    void PostForRun(uint64_t run, std::function<void()> update);

    void ShowStatus(const wxString& text);
    void ShowRunning(bool running);
    void StartWorker();
    // The time line follows the worker's updates, at most once a second.
    void ShowRunStart();
    void ShowTimeLeft();
    void ShowTotalTime();

    // What the button offers: Stop while a run is shown as under way. Start
    // and Stop follow this, not the worker, which may be a step ahead.
    bool m_runShown = false;

    // The GUI thread draws the swaps, so it is as urgent as the worker for
    // as long as the dialog is open.
    std::unique_ptr<UrgentThread> m_urgentDrawing;

    std::unique_ptr<TransmissionTime> m_time;
    std::chrono::steady_clock::time_point m_runShownAt;
    std::chrono::steady_clock::time_point m_timeShownAt;

    wxDECLARE_EVENT_TABLE();
};
