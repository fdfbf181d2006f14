// The user's configuration store of the editor, where the window geometry
// and the recent files are kept between runs.
#pragma once

#include <memory>

class wxConfigBase;

// The store with the editor's group "/Programmable Timer" selected; what is
// written reaches the disk when the store is destroyed. Nothing the store
// does while it lives is shown to the user.
std::unique_ptr<wxConfigBase> OpenSettingsStore();
