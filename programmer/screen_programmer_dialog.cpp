// The screen programmer dialog: its layout, Start/Stop, and the worker's
// screen updates applied on the GUI thread.
#include "programmer/screen_programmer_dialog.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/display.h>
#include <wx/font.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textwrapper.h>

#include "editor/control_description_platform.h"
#include "editor/control_description.h"
#include "window/window_fit.h"
#include "programmer/frame_clock.h"
#include "programmer/panel_painter.h"
#include "programmer/panel_watch.h"
#include "programmer/screen_awake.h"
#include "programmer/screen_programmer.h"
#include "programmer/transmission_schedule.h"
#include "programmer/transmission_time.h"
#include "programmer/urgent_thread.h"

namespace {

// The Start/Stop button's identifier, which the event table routes.
constexpr int kStartStopId = 0;
// Above the default of 50. wxWidgets maps it onto the thread's scheduling
// policy; Linux's normal policy has a single priority, so there this changes
// nothing (neither the policy nor the nice value), and UrgentThread is what
// raises the worker. It does raise it where threads have priority levels.
constexpr unsigned kWorkerPriority = 55;

const char kReadyText[] = "Ready to program";
const char kTooSmallText[] = "The screen is too small to show the whole panel";
// What to do, above Start.
const char kHowToText[] = "Hold the timer's light sensor flat against the panel and press Start. "
                          "Turn the screen brightness up.";

// The least size of the panel, in DIPs: two halves of 190 x 49, the size
// they have at the default text size, which the timer's sensor covers
// whole. Larger text takes more room around the panel, never from it.
constexpr int kLeastHalfWidth = 190;
constexpr int kLeastHalfHeight = 49;
constexpr int kPanelBorder = 5;
// What a window manager's frame may add at either side.
constexpr int kFrameEdge = 8;

// Every status the dialog and its worker show.
std::vector<wxString> StatusTexts()
{
    std::vector<wxString> texts = {kReadyText, "Programming...", "Programming...Done",
                                   "Programming...Failed", "Programming...Stopped", kTooSmallText};
    for (int step = kCountdownSteps; step > 0; --step)
        texts.push_back(wxString::Format("Starting in...%d", step));
    for (RunFailure failure : kRunFailures)
        texts.push_back(FailedStatus(failure));
    return texts;
}

// A text broken into lines no wider than `width` in the window's font, at
// spaces; a word wider than that keeps a line of its own.
class LineBreaker : public wxTextWrapper {
public:
    LineBreaker(wxWindow* window, const wxString& text, int width)
    {
        Wrap(window, text, width);
    }
    const wxString& Text() const { return m_text; }
    int Lines() const { return m_lines; }

protected:
    void OnOutputLine(const wxString& line) override { m_text += line; }
    void OnNewLine() override
    {
        m_text += '\n';
        ++m_lines;
    }

private:
    wxString m_text;
    int m_lines = 1;
};

// The status line, as tall as the most lines a status takes wrapped to the
// dialog's width, whichever it shows: its height follows the desktop's
// style, which the toolkit gives it only once it is shown.
class StatusText : public wxStaticText {
public:
    explicit StatusText(wxWindow* parent)
        : wxStaticText(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                       wxALIGN_CENTRE | wxST_NO_AUTORESIZE)
    {
    }

    void SetWrap(int width, int lines)
    {
        m_width = width;
        m_lines = lines;
        InvalidateBestSize();
    }
    int WrapWidth() const { return m_width; }

protected:
    wxSize DoGetBestSize() const override
    {
        wxSize best = wxStaticText::DoGetBestSize();
        const int shown = static_cast<int>(GetLabel().Freq('\n')) + 1;
        best.y = best.y * m_lines / shown;
        best.x = std::max(best.x, m_width);
        return best;
    }

private:
    int m_width = 0;
    int m_lines = 1;
};

// The part of the screen a window may take, on the screen it is on, or
// before it is shown the one its parent or the pointer is on.
wxRect WorkAreaOf(const wxWindow* window)
{
    const int index = wxDisplay::GetFromWindow(window);
    return wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
}

// The widest word of the text: the narrowest it can be wrapped to.
int WidestWord(wxWindow* window, const wxString& text)
{
    int widest = 0;
    for (const wxString& word : wxSplit(text, ' '))
        widest = std::max(widest, window->GetTextExtent(word).x);
    return widest;
}

}  // namespace

wxBEGIN_EVENT_TABLE(ScreenProgrammerDialog, wxDialog)
    EVT_BUTTON(kStartStopId, ScreenProgrammerDialog::OnStartStop)
    EVT_CHAR_HOOK(ScreenProgrammerDialog::OnCharHook)
wxEND_EVENT_TABLE()

ScreenProgrammerDialog::ScreenProgrammerDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Tavlin - Screen Programmer", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE),
      m_urgentDrawing(std::make_unique<UrgentThread>())
{
    m_topSizer = new wxBoxSizer(wxVERTICAL);

    // Sized once for the longest text it shows, wrapped to the dialog's
    // width, as the time line below is, so that a new status never makes the
    // dialog lay itself out or fit itself anew while a transmission runs.
    auto* status = new StatusText(this);
    m_status = status;
    m_status->SetFont(wxFont(14, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
    m_topSizer->Add(m_status, 0, wxEXPAND, 0);

    m_gauge = new wxGauge(this, wxID_ANY, 100, wxDefaultPosition, wxDefaultSize,
                          wxGA_HORIZONTAL | wxGA_SMOOTH);
    m_topSizer->Add(m_gauge, 0, wxEXPAND | wxALL, FromDIP(10));
    m_gauge->SetValue(0);
    SetAccessibleName(m_gauge, "Programming progress");

    // Sized once for the longest text it shows, so that a new time never
    // makes the dialog lay itself out while a transmission runs.
    m_timeLine = new wxStaticText(this, wxID_ANY, "About 99 min 59 s left", wxDefaultPosition,
                                  wxDefaultSize, wxALIGN_CENTRE | wxST_NO_AUTORESIZE);
    m_timeLine->SetMinSize(m_timeLine->GetBestSize());
    m_timeLine->SetLabel(wxEmptyString);
    m_topSizer->Add(m_timeLine, 0, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(10));

    m_panel = new ScreenProgrammer(this);
    SetAccessibleName(m_panel, "Flash panel");
    m_panel->SetMinSize(
        FromDIP(wxSize(2 * (kLeastHalfWidth + kPanelHalfDivider), kLeastHalfHeight)));
    m_topSizer->Add(m_panel, 1, wxEXPAND | wxALL, FromDIP(kPanelBorder));
    m_panel->Bind(wxEVT_SIZE, &ScreenProgrammerDialog::OnPanelSize, this);
    m_panel->Bind(wxEVT_PAINT, &ScreenProgrammerDialog::OnPanelPaint, this);

    // Wrapped below, to the dialog's width.
    auto* howTo = new wxStaticText(this, wxID_ANY, kHowToText, wxDefaultPosition, wxDefaultSize,
                                   wxALIGN_CENTRE);
    m_topSizer->Add(howTo, 0, wxALIGN_CENTER | wxLEFT | wxRIGHT | wxTOP, FromDIP(5));

    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    m_startStop = new wxButton(this, kStartStopId, "Start");
    // The dialog opens on Start, and Enter presses it.
    m_startStop->SetDefault();
    m_startStop->SetFocus();
    SetAccessibleDescription(m_startStop, kReadyText);
    buttonRow->Add(m_startStop, 0, wxALL, FromDIP(5));
    auto* spacer = new wxStaticText(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, 0);
    buttonRow->Add(spacer, 1, wxEXPAND, 0);
    // The stretching text above already keeps Exit at the right edge; a
    // right alignment flag would be ignored in a horizontal row.
    buttonRow->Add(new wxButton(this, wxID_OK, "Exit"), 0, wxALL, FromDIP(5));
    m_topSizer->Add(buttonRow, 0, wxEXPAND, 0);

    // The dialog takes the width the panel and the controls beside it need,
    // and the width of its longest status on one line where the work area
    // has room for it, less a window frame's edges; the texts wrap within
    // that width, each keeping its widest word whole.
    const wxRect workArea = WorkAreaOf(this);
    int width = std::max({m_panel->GetMinSize().x + 2 * FromDIP(kPanelBorder),
                          buttonRow->CalcMin().x,
                          m_timeLine->GetMinSize().x + 2 * FromDIP(10)});
    for (const wxString& text : StatusTexts())
        width = std::max(width, m_status->GetTextExtent(text).x);
    width = std::min(width, workArea.width - 2 * FromDIP(kFrameEdge));
    for (const wxString& text : StatusTexts())
        width = std::max(width, WidestWord(m_status, text));
    int statusLines = 1;
    for (const wxString& text : StatusTexts())
        statusLines = std::max(statusLines, LineBreaker(m_status, text, width).Lines());
    status->SetWrap(width, statusLines);
    const int howToWidth = std::max(width - 2 * FromDIP(5), WidestWord(howTo, kHowToText));
    howTo->SetLabel(LineBreaker(howTo, kHowToText, howToWidth).Text());
    m_status->SetLabel(LineBreaker(m_status, kReadyText, width).Text());

    SetSizer(m_topSizer);
    Layout();
    KeepAroundControls(this, FromDIP(wxSize(300, 200)));
    SetAccessibleRole(this, AccessibleRole::kDialog);
    KeepFromLabelling(spacer);
    KeepFromLabelling(m_timeLine);
    // What to do stands just before Start, which the toolkit would have
    // screen readers name by it.
    KeepFromLabelling(howTo);

    // The window manager's frame is known once the dialog is on the screen.
    Bind(wxEVT_SIZE, &ScreenProgrammerDialog::OnDialogSize, this);
    CheckRoom();

    StartWorker();
}

ScreenProgrammerDialog::~ScreenProgrammerDialog()
{
    EndWorker();
}

void ScreenProgrammerDialog::EndWorker()
{
    if (!m_thread || m_workerEnded)
        return;
    m_workerEnded = true;
    // The worker wakes for this at once from any wait, and never waits for
    // this thread, which is busy here and draws no more swaps. The thread's
    // object stays for the updates still queued, which ask it their run.
    if (m_frameClock)
        m_frameClock->Interrupt();
    m_thread->Delete();
}

void ScreenProgrammerDialog::SetImage(const std::vector<uint8_t>& image)
{
    m_image = image;
    m_gauge->SetRange(static_cast<int>(image.size() * kCellsPerByte));
    m_time = std::make_unique<TransmissionTime>(image);
    ShowTotalTime();
}

void ScreenProgrammerDialog::OnStartStop(wxCommandEvent&)
{
    // Decided by what the dialog shows: a click on "Stop" stops, even when
    // the worker has just finished and its "Done" is still on its way.
    if (m_runShown) {
        // In its last cell the run goes on to "Done" within one hold.
        if (m_thread && !m_thread->Stop())
            return;
        m_awake.reset();
        ShowRunning(false);
        ShowStatus("Programming...Stopped");
        ShowTotalTime();
        return;
    }
    ShowRunning(true);
    // The panel is on the screen by now; where it lies is read here, before
    // the worker, started below, can paint on it.
    if (m_painter)
        m_painter->Follow(*m_panel);
    else
        m_painter = PanelPainter::For(*m_panel);
    if (m_frameClock)
        m_frameClock->Follow(*m_panel);
    else
        MakeFrameClock(true);
    if (m_watch)
        m_watch->Follow(*m_panel);
    else
        m_watch = PanelWatch::For(*m_panel);
    m_awake = std::make_unique<ScreenKeptAwake>();
    ShowRunStart();
    if (m_thread)
        m_thread->Start(m_image);
}

void ScreenProgrammerDialog::MakeFrameClock(bool forStart)
{
    // The worker reads the clock during a run: it is made before one
    // begins, or not at all until the next Start.
    if (m_frameClockAsked || !m_panel->IsShownOnScreen() || (!forStart && m_runShown))
        return;
    m_frameClockAsked = true;
    m_frameClock = FrameClock::For(*m_panel);
    ShowFrameTiming();
}

void ScreenProgrammerDialog::OnCharHook(wxKeyEvent& event)
{
    // Escape during a run stops it as Stop does, and leaves the dialog open
    // to say so: a key never ends a transmission unseen. A second Escape
    // closes the dialog as always.
    if (event.GetKeyCode() == WXK_ESCAPE && m_runShown) {
        wxCommandEvent stop(wxEVT_BUTTON, kStartStopId);
        OnStartStop(stop);
        return;
    }
    event.Skip();
}

void ScreenProgrammerDialog::OnPanelPaint(wxPaintEvent& event)
{
    // The clock takes a few frames to measure: once the panel is on the
    // screen, not when Start is pressed, whose countdown begins at once.
    if (!m_frameClockAsked)
        CallAfter([this] { MakeFrameClock(false); });
    // The toolkit puts its paint on the screen after the handlers return;
    // the phase is painted again after that.
    if (m_painter)
        CallAfter([this] { m_painter->Repaint(*m_panel); });
    event.Skip();
}

void ScreenProgrammerDialog::OnPanelSize(wxSizeEvent& event)
{
    // A hidden panel has no place on the screen; Start reads it anew.
    if (m_painter && m_panel->IsShownOnScreen())
        m_painter->Follow(*m_panel);
    if (m_frameClock && m_panel->IsShownOnScreen())
        m_frameClock->Follow(*m_panel);
    if (m_watch && m_panel->IsShownOnScreen())
        m_watch->Follow(*m_panel);
    event.Skip();
}

void ScreenProgrammerDialog::StartWorker()
{
    m_thread = std::make_unique<ScreenProgrammerThread>(*this);
    if (m_thread->Create() != wxTHREAD_NO_ERROR) {
        m_thread.reset();
        return;
    }
    m_thread->SetPriority(kWorkerPriority);
    if (m_thread->Run() != wxTHREAD_NO_ERROR)
        m_thread.reset();
}

void ScreenProgrammerDialog::ShowStatus(const wxString& text)
{
    const wxString wrapped =
        LineBreaker(m_status, text, static_cast<StatusText*>(m_status)->WrapWidth()).Text();
    if (m_status->GetLabel() == wrapped)
        return;
    m_status->SetLabel(wrapped);
    // Screen readers ignore a label's new text, and the status is what the
    // user waits for while the focus stays on Start/Stop. Orca 43 speaks
    // neither the announcement nor a change of what is not focused, but it
    // does speak a new description of the focused control: Start/Stop is
    // described by the status too.
    SetAccessibleDescription(m_startStop, text);
    Announce(m_status, text);
}

void ScreenProgrammerDialog::OnDialogSize(wxSizeEvent& event)
{
    event.Skip();
    CheckRoom();
}

void ScreenProgrammerDialog::CheckRoom()
{
    // The dialog is never smaller than its controls, the panel's least size
    // among them; a screen that cannot hold them all cannot show the whole
    // panel, and a run would send to a timer that sees part of it at best.
    if (m_tooSmall)
        return;
    const wxSize needed = m_topSizer->GetMinSize() + GetSize() - GetClientSize();
    const wxRect workArea = WorkAreaOf(this);
    if (needed.x <= workArea.width && needed.y <= workArea.height)
        return;
    m_tooSmall = true;
    m_startStop->Disable();
    ShowStatus(kTooSmallText);
}

void ScreenProgrammerDialog::ShowRunning(bool running)
{
    m_runShown = running;
    m_startStop->SetLabel(running ? "Stop" : "Start");
}

FrameClock* ScreenProgrammerDialog::FrameClockForRun()
{
    return m_frameClock.get();
}

PanelWatch* ScreenProgrammerDialog::PanelWatchForRun()
{
    return m_watch.get();
}

std::optional<ScreenProgrammerDialog::Clock::time_point> ScreenProgrammerDialog::ShowSwap(
    bool reset, const SwapTarget& target)
{
    const bool inverted = !reset && !m_panel->IsInverted();
    if (target.frame && m_frameClock) {
        if (const std::optional<FrameClock::Frame> shown =
                m_frameClock->PaintAt(*target.frame, inverted)) {
            if (m_painter)
                m_painter->TakePhase(*m_panel, inverted);
            else
                m_panel->SetPhase(inverted);
            return shown->shown;
        }
        // A clock that stopped answering leaves the swap to the painter,
        // shown now, which is far too late: the run ends as failed. A dialog
        // that closes ends it at its next check.
    }
    if (!m_painter)
        return m_thread->ShowSwapOnGuiThread(reset);
    m_painter->Paint(*m_panel, inverted);
    return Clock::now();
}

void ScreenProgrammerDialog::ShowFrameTiming()
{
    // Told to screen readers as the panel's description. Not as a
    // tooltip: one pops up over the panel, where the timer's sensor reads.
    if (m_frameClock) {
        const double periodMs =
            std::chrono::duration<double, std::milli>(m_frameClock->Period()).count();
        SetAccessibleDescription(m_panel, wxString::FromUTF8(DescribeFrameTiming(periodMs)));
    }
}

void ScreenProgrammerDialog::ShowTotalTime()
{
    if (m_time)
        m_timeLine->SetLabel(wxString::FromUTF8(DescribeTotalTime(m_time->TotalMs())));
}

void ScreenProgrammerDialog::ShowRunStart()
{
    m_runShownAt = Clock::now();
    m_timeShownAt = m_runShownAt;
    // The gauge still shows the run before until the worker resets it.
    if (m_time)
        m_timeLine->SetLabel(wxString::FromUTF8(DescribeTimeLeft(m_time->TotalMs())));
}

void ScreenProgrammerDialog::ShowTimeLeft()
{
    using std::chrono::milliseconds;
    if (!m_time || !m_runShown)
        return;
    const auto now = Clock::now();
    if (now - m_timeShownAt < std::chrono::seconds(1))
        return;
    m_timeShownAt = now;
    const auto sinceStart = std::chrono::duration_cast<milliseconds>(now - m_runShownAt).count();
    const uint64_t left =
        m_time->LeftMs(static_cast<size_t>(m_gauge->GetValue()), static_cast<uint64_t>(sinceStart));
    m_timeLine->SetLabel(wxString::FromUTF8(DescribeTimeLeft(left)));
}

void ScreenProgrammerDialog::DrawSwap(bool reset)
{
    if (reset)
        m_panel->Reset();
    else
        m_panel->Toggle();
}

void ScreenProgrammerDialog::PostForRun(uint64_t run, std::function<void()> update)
{
    // Updates of a run that was stopped or restarted meanwhile are dropped,
    // so they cannot overwrite the newer texts.
    CallAfter([this, run, update = std::move(update)] {
        if (m_thread->CurrentRun() == run)
            update();
    });
}

void ScreenProgrammerDialog::PostStatus(uint64_t run, const std::string& text)
{
    PostForRun(run, [this, text] {
        // By the first cell the clock has measured the countdown's frames.
        if (text == "Programming...")
            ShowFrameTiming();
        ShowStatus(wxString::FromUTF8(text.c_str()));
        ShowTimeLeft();
    });
}

void ScreenProgrammerDialog::PostProgress(uint64_t run, int cellsBegun)
{
    PostForRun(run, [this, cellsBegun] {
        if (m_gauge->GetValue() != cellsBegun)
            m_gauge->SetValue(cellsBegun);
        ShowTimeLeft();
    });
}

void ScreenProgrammerDialog::PostFinished(uint64_t run, int cellsBegun, bool done)
{
    PostForRun(run, [this, cellsBegun, done] {
        ShowEnd(cellsBegun, done ? "Programming...Done" : "Programming...Failed");
    });
}

void ScreenProgrammerDialog::PostFailed(uint64_t run, int cellsBegun, RunFailure failure)
{
    PostForRun(run, [this, cellsBegun, failure] { ShowEnd(cellsBegun, FailedStatus(failure)); });
}

void ScreenProgrammerDialog::ShowEnd(int cellsBegun, const wxString& status)
{
    m_gauge->SetValue(cellsBegun);
    m_awake.reset();
    // Measured over the whole run by now.
    ShowFrameTiming();
    ShowRunning(false);
    ShowStatus(status);
    ShowTotalTime();
}

void ScreenProgrammerDialog::PostSwap(uint64_t swap, bool reset)
{
    CallAfter([this, swap, reset] {
        DrawSwap(reset);
        m_thread->SwapShown(swap);
    });
}
