// The flash panel: two halves in opposite colours whose swaps the timer's
// light sensor reads. It keeps only the colour phase; timing is the worker's.
#pragma once

#include <atomic>

#include <wx/brush.h>
#include <wx/panel.h>

#include "programmer/panel_halves.h"

class wxDC;

class ScreenProgrammer : public wxPanel {
public:
    explicit ScreenProgrammer(wxWindow* parent);
    ~ScreenProgrammer() override = default;

    // The two halves are this far apart from the middle, so the sensor's two
    // spots never see a mixed edge.
    static constexpr int kHalfDivider = kPanelHalfDivider;

    // Paints the left half in the colour of the phase and the right half in
    // the other, leaving a six-pixel divider between them unpainted, and
    // nothing past the panel's right edge.
    void Draw(wxDC& dc);

    // Phase changes put the new colours on the screen before they return.
    // GUI thread only.
    void Toggle();
    void Reset();

    // False is the idle phase: left half black, right half white.
    bool IsInverted() const { return m_inverted; }

    // Any thread: the phase the paint handler draws from now on, set by a
    // worker before it paints the phase itself, so that an expose never puts
    // the old phase back.
    void SetPhase(bool inverted) { m_inverted = inverted; }

protected:
    void OnPaint(wxPaintEvent& event);

private:
    void Repaint();

    wxBrush m_darkBrush;
    wxBrush m_lightBrush;
    std::atomic<bool> m_inverted;

    wxDECLARE_EVENT_TABLE();
};
