// The editor's configuration store.
//
// The store is a convenience: whatever goes wrong with it (no settings
// folder yet, a file with lines it cannot read) is never shown to the user,
// who at worst sees the window at its default size.
#include "window/settings_store.h"

#include <wx/config.h>
#include <wx/debug.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stdpaths.h>

namespace {

const char kStoreName[] = "Tavlin Controls";

// Elsewhere than Windows the store is a file of the user's own, which the
// toolkit writes only when asked for a local file; it belongs where the
// desktop keeps settings ($XDG_CONFIG_HOME, else ~/.config).
long StoreStyle()
{
    long style = wxCONFIG_USE_GLOBAL_FILE;
#ifndef __WINDOWS__
    style |= wxCONFIG_USE_LOCAL_FILE;
    wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
#endif
    return style;
}

// A fresh account has no settings folder yet, and the toolkit does not make
// one before it writes the file. The store lists the paths of the user's
// programs, so the folders made for it and the store itself are the user's
// alone, as the desktop's base folder for settings is; a store written
// readable by others before is made private too.
void MakeStoreFolder()
{
#ifndef __WINDOWS__
    const int style = static_cast<int>(StoreStyle());
    wxFileName file(wxFileConfig::GetLocalFileName(kStoreName, style));
    if (!wxFileName::DirExists(file.GetPath()))
        wxFileName::Mkdir(file.GetPath(), 0700, wxPATH_MKDIR_FULL);
    if (file.FileExists())
        file.SetPermissions(wxPOSIX_USER_READ | wxPOSIX_USER_WRITE);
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

// The quiet part is the first base, so it is made before the file is read
// and ends only after the store has written its file on destruction.
class QuietConfig : private QuietStore, public wxConfig {
public:
    QuietConfig() : wxConfig(kStoreName, wxEmptyString, wxEmptyString, wxEmptyString, StoreStyle())
    {
        // Values are taken as written: a path such as "~/$USER-week.tvl" is
        // a name, not a variable to fill in.
        SetExpandEnvVars(false);
#ifndef __WINDOWS__
        SetUmask(0077);
#endif
    }
};

}  // namespace

std::unique_ptr<wxConfigBase> OpenSettingsStore()
{
    {
        QuietStore quiet;
        MakeStoreFolder();
    }
    auto store = std::make_unique<QuietConfig>();
    store->SetPath("/Programmable Timer");
    return store;
}
