// The main window's position and size, kept in the user's configuration
// store between runs: its restored place and size in the four keys, and
// beside them whether it was maximized, so that a maximized window starts
// maximized and un-maximizes to the size it had before.
#include "app/main_frame.h"

#include <limits>

#include <wx/config.h>
#include <wx/display.h>

#include "window/restored_geometry.h"
#include "window/settings_store.h"
#include "window/window_placement.h"

namespace {

// A window must show at least this much of itself on some display, title bar
// included, for the user to reach it.
constexpr int kMinVisibleExtent = 50;

// Stored geometry outlives monitors: a window restored where no display is
// cannot be reached, so such a geometry is ignored.
bool IsReachable(const wxRect& window)
{
    if (window.width <= 0 || window.height <= 0)
        return false;
    for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) {
        const wxRect visible = window.Intersect(wxDisplay(i).GetGeometry());
        if (visible.width >= kMinVisibleExtent && visible.height >= kMinVisibleExtent)
            return true;
    }
    return false;
}

// The stored place and size, when all four keys hold numbers a window can
// have.
bool ReadStoredRect(wxConfigBase& store, wxRect& stored)
{
    long width = 0, height = 0, x = 0, y = 0;
    if (!store.Read("Width", &width) || !store.Read("Height", &height) || !store.Read("PosX", &x) ||
        !store.Read("PosY", &y))
        return false;
    for (const long value : {width, height, x, y})
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
            return false;
    stored = wxRect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(width),
                    static_cast<int>(height));
    return true;
}

}  // namespace

void MainFrame::LoadGeometry()
{
    auto store = OpenSettingsStore();
    wxRect stored;
    if (ReadStoredRect(*store, stored) && IsReachable(stored)) {
        SetSize(stored.GetSize());
        PlaceBeforeShowing(*this, stored.GetPosition());
    }
    long maximized = 0;
    const bool startsMaximized = store->Read("Maximized", &maximized) && maximized == 1;
    // From here on the window's restored geometry is followed, starting
    // with the stored one, which a window started maximized returns to.
    m_restoredGeometry = std::make_unique<RestoredGeometry>(*this);
    if (startsMaximized)
        MaximizeWhenShown(*this);
}

void MainFrame::SaveGeometry()
{
    auto store = OpenSettingsStore();
    const wxRect restored = m_restoredGeometry->Get();
    store->Write("Width", restored.width);
    store->Write("Height", restored.height);
    store->Write("PosX", restored.x);
    store->Write("PosY", restored.y);
    store->Write("Maximized", IsMaximized() ? 1L : 0L);
}
