// The window's restored place and size, followed through its moves and
// resizes. The toolkits do not report it for a maximized window: wxGTK's
// GetRect is then the maximized one, and GTK keeps no other.
#include "window/restored_geometry.h"

#include <wx/toplevel.h>

RestoredGeometry::RestoredGeometry(wxTopLevelWindow& window)
    : m_window(window), m_restored(window.GetRect())
{
    m_window.Connect(wxEVT_MOVE, wxMoveEventHandler(RestoredGeometry::OnMove), nullptr, this);
    m_window.Connect(wxEVT_SIZE, wxSizeEventHandler(RestoredGeometry::OnSize), nullptr, this);
}

RestoredGeometry::~RestoredGeometry()
{
    m_window.Disconnect(wxEVT_MOVE, wxMoveEventHandler(RestoredGeometry::OnMove), nullptr, this);
    m_window.Disconnect(wxEVT_SIZE, wxSizeEventHandler(RestoredGeometry::OnSize), nullptr, this);
}

wxRect RestoredGeometry::Get() const
{
    return IsRestored() ? m_window.GetRect() : m_restored;
}

bool RestoredGeometry::IsRestored() const
{
    return !m_window.IsMaximized() && !m_window.IsIconized() && !m_window.IsFullScreen();
}

void RestoredGeometry::Follow()
{
    if (IsRestored())
        m_restored = m_window.GetRect();
}

// Both are the window's own events too: the frame lays out its controls on
// its size event.
void RestoredGeometry::OnMove(wxMoveEvent& event)
{
    Follow();
    event.Skip();
}

void RestoredGeometry::OnSize(wxSizeEvent& event)
{
    Follow();
    event.Skip();
}
