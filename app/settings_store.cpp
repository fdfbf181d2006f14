// The editor's configuration store.
#include "app/settings_store.h"

#include <wx/config.h>
#include <wx/stdpaths.h>

std::unique_ptr<wxConfigBase> OpenSettingsStore()
{
    // Elsewhere than Windows the store is a file of the user's own, which the
    // toolkit writes only when asked for a local file; it belongs where the
    // desktop keeps settings ($XDG_CONFIG_HOME, else ~/.config).
    long style = wxCONFIG_USE_GLOBAL_FILE;
#ifndef __WINDOWS__
    style |= wxCONFIG_USE_LOCAL_FILE;
    wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
#endif
    auto store = std::make_unique<wxConfig>("Tavlin Controls", wxEmptyString, wxEmptyString,
                                            wxEmptyString, style);
    store->SetPath("/Programmable Timer");
    return store;
}
