// The configuration store on Windows: the toolkit's registry store, under
// HKEY_CURRENT_USER\Software\Tavlin Controls. A value missing there is looked
// up under the same key of HKEY_LOCAL_MACHINE, where an administrator may
// set defaults for every user.
#include "window/settings_store_platform.h"

long SettingsStoreStyle()
{
    return wxCONFIG_USE_GLOBAL_FILE;
}

// The registry needs no folder: the toolkit creates the key when it opens it.
void PrepareSettingsStore() {}

// The registry keeps each value apart and private to the user's account.
void ConfigureSettingsStore(wxConfig&) {}
