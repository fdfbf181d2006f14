// The flash panel and the way its colour swaps reach the screen at once.
#include "programmer/screen_programmer.h"

#include <X11/Xlib.h>
#include <wx/dcclient.h>
#include <wx/utils.h>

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
    const int middle = size.x / 2;
    const bool inverted = m_inverted;
    dc.SetBrush(inverted ? m_lightBrush : m_darkBrush);
    dc.DrawRectangle(0, 0, middle - kHalfDivider, size.y);
    dc.SetBrush(inverted ? m_darkBrush : m_lightBrush);
    dc.DrawRectangle(middle + kHalfDivider, 0, size.x - middle, size.y);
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
    const wxDisplayInfo display = wxGetDisplayInfo();
    if (display.type != wxDisplayX11) {
        // Without X11 a client DC draws nothing; a frame drawn by the paint
        // handler is late but keeps the panel showing its phase.
        Refresh(false);
        Update();
        return;
    }
    {
        wxClientDC dc(this);
        Draw(dc);
    }
    // The hold that follows is the data, so it may only begin once the X
    // server has the new colours, not while they wait in a request buffer.
    XSync(static_cast<Display*>(display.dpy), False);
}
