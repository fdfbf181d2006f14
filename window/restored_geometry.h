// The place and size a top-level window has while it is neither maximized
// nor minimized: what it returns to when un-maximized, and what the editor
// keeps between runs beside whether it was maximized.
#pragma once

#include <wx/event.h>
#include <wx/gdicmn.h>

class wxTopLevelWindow;

class RestoredGeometry : public wxEvtHandler {
public:
    // Follows the window from now on, starting with the geometry it has now;
    // the window outlives this.
    explicit RestoredGeometry(wxTopLevelWindow& window);
    ~RestoredGeometry() override;
    RestoredGeometry(const RestoredGeometry&) = delete;
    RestoredGeometry& operator=(const RestoredGeometry&) = delete;

    // The window's outer rectangle now, or while it is maximized or
    // minimized the last one it had before.
    wxRect Get() const;

private:
    void OnMove(wxMoveEvent& event);
    void OnSize(wxSizeEvent& event);
    void Follow();
    bool IsRestored() const;

    wxTopLevelWindow& m_window;
    wxRect m_restored;
};
