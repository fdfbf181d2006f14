// The flash panel and the way its colour swaps reach the screen at once.
#include "programmer/screen_programmer.h"

#include <utility>

#include <wx/dcclient.h>
#include <wx/pen.h>

#include "programmer/panel_painter.h"

// Draws both halves from one atomic phase; Toggle and Reset change it before repainting, so a
// later expose draws the same phase.
wxBEGIN_EVENT_TABLE(ScreenProgrammer, wxPanel)
    EVT_PAINT(ScreenProgrammer::OnPaint)
wxEND_EVENT_TABLE()

ScreenProgrammer::ScreenProgrammer(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER),
      m_darkBrush(wxColour(0, 0, 0), wxBRUSHSTYLE_SOLID),
      m_lightBrush(wxColour(255, 255, 255), wxBRUSHSTYLE_SOLID),
      m_inverted(false)
{
}

void ScreenProgrammer::Draw(wxDC& dc)
{
    const wxSize size = GetClientSize();
    const bool inverted = m_inverted;
    // The outlines as black rectangles and the insides filled over them,
    // both whole units, so that at any screen scale the outlines cover the
    // pixels the worker's swaps leave alone, and no more.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(m_darkBrush);
    dc.DrawRectangle(0, 0, LeftHalfWidth(size.x), size.y);
    dc.DrawRectangle(RightHalfX(size.x), 0, RightHalfWidth(size.x), size.y);
    const PanelHalves insides = PanelHalvesInside(size.x, size.y, 1);
    for (const auto& [inside, light] :
         {std::pair(insides.left, inverted), std::pair(insides.right, !inverted)}) {
        dc.SetBrush(light ? m_lightBrush : m_darkBrush);
        dc.DrawRectangle(inside.x, inside.y, inside.width, inside.height);
    }
}

void ScreenProgrammer::Toggle()
{
    m_inverted = !m_inverted;
    Repaint();
}

void ScreenProgrammer::Reset()
{
    m_inverted = false;
    Repaint();
}

void ScreenProgrammer::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    Draw(dc);
}

void ScreenProgrammer::Repaint()
{
    PaintPanelNow(*this);
}
