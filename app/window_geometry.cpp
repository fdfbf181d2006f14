// The main window's position and size, kept in the user's configuration
// store between runs.
//
// The store is a convenience: whatever goes wrong with it (no settings
// folder yet, a file with lines it cannot read) is never shown to the user,
// who at worst sees the window at its default size.
#include "app/main_frame.h"

#include <limits>
#include <memory>

#include <wx/config.h>
#include <wx/debug.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stdpaths.h>

namespace {

// A window must show at least this much of itself on some display, title bar
// included, for the user to reach it.
constexpr int kMinVisibleExtent = 50;

const char kStoreName[] = "Tavlin Controls";

// Elsewhere than Windows the store is a file of the user's own, which the
// toolkit writes only when asked for a local file; it belongs where the
// desktop keeps settings ($XDG_CONFIG_HOME, else ~/.config).
long GeometryStoreStyle()
{
    long style = wxCONFIG_USE_GLOBAL_FILE;
#ifndef __WINDOWS__
    style |= wxCONFIG_USE_LOCAL_FILE;
    wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
#endif
    return style;
}

// A fresh account has no settings folder yet, and the toolkit does not make
// one before it writes the file.
void MakeStoreFolder()
{
#ifndef __WINDOWS__
    const int style = static_cast<int>(GeometryStoreStyle());
    const wxFileName file(wxFileConfig::GetLocalFileName(kStoreName, style));
    if (!wxFileName::DirExists(file.GetPath()))
        wxFileName::Mkdir(file.GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
#endif
}

// Keeps what the store does away from the user for as long as it lives: its
// log messages, and the toolkit's assertion box, which a line such as "="
// (a key without a name) raises while the file is read.
class QuietStore {
public:
    QuietStore() : m_previousAssertHandler(wxSetAssertHandler(nullptr)) {}
    QuietStore(const QuietStore&) = delete;
    QuietStore& operator=(const QuietStore&) = delete;
    ~QuietStore() { wxSetAssertHandler(m_previousAssertHandler); }

private:
    wxLogNull m_noLog;
    wxAssertHandler_t m_previousAssertHandler;
};

std::unique_ptr<wxConfigBase> OpenGeometryStore()
{
    auto store = std::make_unique<wxConfig>(kStoreName, wxEmptyString, wxEmptyString,
                                            wxEmptyString, GeometryStoreStyle());
    store->SetPath("/Programmable Timer");
    return store;
}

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
    // Declared first, so that it outlives the store.
    QuietStore quiet;
    auto store = OpenGeometryStore();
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
    // Declared first, so that it outlives the store, which writes its file
    // when it is destroyed.
    QuietStore quiet;
    MakeStoreFolder();
    auto store = OpenGeometryStore();
    const wxPoint position = GetPosition();
    const wxSize size = GetSize();
    store->Write("Width", size.x);
    store->Write("Height", size.y);
    store->Write("PosX", position.x);
    store->Write("PosY", position.y);
}
