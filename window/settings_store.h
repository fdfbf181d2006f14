// The user's configuration store of the editor, where the window geometry
// and the recent files are kept between runs.
#pragma once

#include <functional>
#include <memory>
#include <string>

class wxConfigBase;

// The store with the editor's group "/Programmable Timer" selected; what is
// written reaches the disk when the store is destroyed. Nothing the store
// does while it lives is shown to the user.
std::unique_ptr<wxConfigBase> OpenSettingsStore();

// How a settings file is replaced as a whole: `bytes` become the content of
// the file at `path` (in the file system's own bytes), or false. The
// application gives its safe write before the store is first written; without
// one the toolkit's own write is used. Only a file store uses it.
using SettingsFileWriter = std::function<bool(const std::string& path, const std::string& bytes)>;
void UseSettingsFileWriter(SettingsFileWriter writer);
const SettingsFileWriter& GetSettingsFileWriter();

// The largest settings file read; a larger one is set aside unread.
constexpr unsigned long kMostSettingsBytes = 256 * 1024;
