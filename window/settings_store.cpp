// The editor's configuration store.
//
// The store is a convenience: whatever goes wrong with it (no settings
// folder yet, a file with lines it cannot read) is never shown to the user,
// who at worst sees the window at its default size.
#include "window/settings_store.h"

#include <wx/config.h>
#include <wx/debug.h>
#include <wx/log.h>

#include "window/settings_store_platform.h"

namespace {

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
    QuietConfig()
        : wxConfig(kSettingsStoreName, wxEmptyString, wxEmptyString, wxEmptyString, SettingsStoreStyle())
    {
        // Values are taken as written: a path such as "~/$USER-week.tvl" is
        // a name, not a variable to fill in.
        SetExpandEnvVars(false);
        ConfigureSettingsStore(*this);
    }
};

}  // namespace

std::unique_ptr<wxConfigBase> OpenSettingsStore()
{
    {
        QuietStore quiet;
        PrepareSettingsStore();
    }
    auto store = std::make_unique<QuietConfig>();
    store->SetPath("/Programmable Timer");
    return store;
}
