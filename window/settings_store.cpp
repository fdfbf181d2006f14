// The editor's configuration store.
//
// The store is a convenience: whatever goes wrong with it (no settings
// folder yet, a file with lines it cannot read) is never shown to the user,
// who at worst sees the window at its default size.
#include "window/settings_store.h"

#include <utility>

#include <wx/config.h>

#include "window/quiet_store.h"
#include "window/settings_store_platform.h"

namespace {

SettingsFileWriter& Writer()
{
    static SettingsFileWriter writer;
    return writer;
}

}  // namespace

void UseSettingsFileWriter(SettingsFileWriter writer)
{
    Writer() = std::move(writer);
}

const SettingsFileWriter& GetSettingsFileWriter()
{
    return Writer();
}

std::unique_ptr<wxConfigBase> OpenSettingsStore()
{
    {
        QuietStore quiet;
        PrepareSettingsStore();
    }
    std::unique_ptr<wxConfigBase> store = CreateSettingsStore();
    store->SetPath("/Programmable Timer");
    return store;
}
