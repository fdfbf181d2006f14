// The configuration store elsewhere than Windows: a file of the user's own.
#include "window/settings_store_platform.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>

// The toolkit writes the file only when asked for a local file; it belongs
// where the desktop keeps settings ($XDG_CONFIG_HOME, else ~/.config).
long SettingsStoreStyle()
{
    wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
    return wxCONFIG_USE_GLOBAL_FILE | wxCONFIG_USE_LOCAL_FILE;
}

// A fresh account has no settings folder yet, and the toolkit does not make
// one before it writes the file. The store lists the paths of the user's
// programs, so the folders made for it and the store itself are the user's
// alone, as the desktop's base folder for settings is; a store written
// readable by others before is made private too.
void PrepareSettingsStore()
{
    const int style = static_cast<int>(SettingsStoreStyle());
    wxFileName file(wxFileConfig::GetLocalFileName(kSettingsStoreName, style));
    if (!wxFileName::DirExists(file.GetPath()))
        wxFileName::Mkdir(file.GetPath(), 0700, wxPATH_MKDIR_FULL);
    if (file.FileExists())
        file.SetPermissions(wxPOSIX_USER_READ | wxPOSIX_USER_WRITE);
}

void ConfigureSettingsStore(wxConfig& store)
{
    store.SetUmask(0077);
}
