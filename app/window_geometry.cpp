// The main window's position and size, kept in the user's configuration
// store between runs.
#include "app/main_frame.h"

#include <limits>

#include <wx/config.h>
#include <wx/display.h>

#include "window/settings_store.h"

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

}  // namespace

void MainFrame::LoadGeometry()
{
    auto store = OpenSettingsStore();
    long width = 0, height = 0, x = 0, y = 0;
    if (!store->Read("Width", &width) || !store->Read("Height", &height) ||
        !store->Read("PosX", &x) || !store->Read("PosY", &y))
        return;
    // A number no window can have is as good as a missing one.
    for (const long value : {width, height, x, y})
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
            return;
    const wxRect stored(static_cast<int>(x), static_cast<int>(y), static_cast<int>(width),
                        static_cast<int>(height));
    if (IsReachable(stored))
        SetSize(stored.x, stored.y, stored.width, stored.height, wxSIZE_AUTO);
}

void MainFrame::SaveGeometry()
{
    auto store = OpenSettingsStore();
    const wxPoint position = GetPosition();
    const wxSize size = GetSize();
    store->Write("Width", size.x);
    store->Write("Height", size.y);
    store->Write("PosX", position.x);
    store->Write("PosY", position.y);
}
