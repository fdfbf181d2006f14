// What the configuration store does differently on each platform; one
// implementation per platform, chosen at build time.
#pragma once

#include <memory>

#include <wx/config.h>

// The store's name: on Windows the registry key
// Software\Tavlin Controls under the current user, elsewhere the name of
// the settings file.
inline constexpr char kSettingsStoreName[] = "Tavlin Controls";

// The style the store is opened with.
long SettingsStoreStyle();

// Made ready before the store is opened; runs with the store's messages
// kept from the user.
void PrepareSettingsStore();

// Opens the store, keeping its messages from the user while it lives.
std::unique_ptr<wxConfigBase> CreateSettingsStore();
