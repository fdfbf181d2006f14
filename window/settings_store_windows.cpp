// The configuration store on Windows: the toolkit's registry store, under
// HKEY_CURRENT_USER\Software\Tavlin Controls. A value missing there is looked
// up under the same key of HKEY_LOCAL_MACHINE, where an administrator may
// set defaults for every user.
#include "window/settings_store_platform.h"

#include "window/quiet_store.h"

namespace {

// The quiet part is the first base, so it is made before the key is read
// and ends only after the store is gone. The registry keeps each value apart
// and private to the user's account.
class QuietConfig : private QuietStore, public wxConfig {
public:
    QuietConfig()
        : wxConfig(kSettingsStoreName, wxEmptyString, wxEmptyString, wxEmptyString, SettingsStoreStyle())
    {
        // Values are taken as written: a path such as "%USERPROFILE%-week.tvl"
        // is a name, not a variable to fill in.
        SetExpandEnvVars(false);
    }
};

}  // namespace

long SettingsStoreStyle()
{
    return wxCONFIG_USE_GLOBAL_FILE;
}

// The registry needs no folder: the toolkit creates the key when it opens it.
void PrepareSettingsStore() {}

std::unique_ptr<wxConfigBase> CreateSettingsStore()
{
    return std::make_unique<QuietConfig>();
}
