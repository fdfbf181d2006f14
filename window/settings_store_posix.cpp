// The configuration store elsewhere than Windows: a file of the user's own,
// read and written by the editor itself. The toolkit's own write removes the
// file before it renames the new one into its place, so a crash at that
// moment loses every setting; here the file is replaced as a whole by the
// application's safe write.
#include "window/settings_store_platform.h"

#include <cstdio>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/filename.h>
#include <wx/file.h>
#include <wx/fileconf.h>
#include <wx/mstream.h>
#include <wx/sstream.h>
#include <wx/stdpaths.h>

#include "window/quiet_store.h"
#include "window/settings_store.h"

namespace {

wxString SettingsPath()
{
    return wxFileConfig::GetLocalFileName(kSettingsStoreName, static_cast<int>(SettingsStoreStyle()));
}

// The settings file's bytes, at most kMostSettingsBytes of them: a larger
// file (no editor writes one) is set aside as "<name>.bad" unread, and the
// defaults are used; the settings are written anew when they change.
std::string ReadSettingsFile(const std::string& path)
{
    struct stat status {};
    if (stat(path.c_str(), &status) != 0)
        return {};
    if (!S_ISREG(status.st_mode) || static_cast<unsigned long long>(status.st_size) > kMostSettingsBytes) {
        std::rename(path.c_str(), (path + ".bad").c_str());
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes(kMostSettingsBytes + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    // Grown since it was looked at: taken as too large as well.
    if (bytes.size() > kMostSettingsBytes) {
        std::rename(path.c_str(), (path + ".bad").c_str());
        return {};
    }
    return bytes;
}

// The file's bytes as a stream, made before the store that reads them.
struct SettingsBytes {
    explicit SettingsBytes(const std::string& path)
        : bytes(ReadSettingsFile(path)), stream(bytes.data(), bytes.size())
    {
    }
    std::string bytes;
    wxMemoryInputStream stream;
};

// The file as the toolkit would write it, where no safe write was given:
// through a temporary file, with the old file removed first.
bool WriteWithToolkit(const std::string& path, const std::string& bytes)
{
    wxTempFile file(wxString(path.c_str(), *wxConvFileName));
    return file.IsOpened() && file.Write(bytes.data(), bytes.size()) && file.Commit();
}

// The quiet part is the first base, so it is made before the file is read
// and ends only after the store has written its file on destruction.
class SettingsFile : private QuietStore, private SettingsBytes, public wxFileConfig {
public:
    explicit SettingsFile(const std::string& path)
        : SettingsBytes(path), wxFileConfig(stream, wxConvUTF8), m_path(path)
    {
        // Values are taken as written: a path such as "~/$USER-week.tvl" is
        // a name, not a variable to fill in.
        SetExpandEnvVars(false);
    }

    ~SettingsFile() override
    {
        if (!m_changed)
            return;
        wxStringOutputStream text(nullptr, wxConvUTF8);
        if (!Save(text, wxConvUTF8))
            return;
        // A new file is the user's alone before it has any content: the
        // write keeps the permissions of the file it replaces.
        const int made = open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (made >= 0)
            close(made);
        const std::string bytes = text.GetString().utf8_string();
        const SettingsFileWriter& write = GetSettingsFileWriter();
        if (write)
            write(m_path, bytes);
        else
            WriteWithToolkit(m_path, bytes);
    }

protected:
    bool DoWriteString(const wxString& key, const wxString& value) override
    {
        m_changed = true;
        return wxFileConfig::DoWriteString(key, value);
    }
    bool DoWriteLong(const wxString& key, long value) override
    {
        m_changed = true;
        return wxFileConfig::DoWriteLong(key, value);
    }

public:
    bool DeleteEntry(const wxString& key, bool groupIfEmptyAlso = true) override
    {
        m_changed = true;
        return wxFileConfig::DeleteEntry(key, groupIfEmptyAlso);
    }
    bool DeleteGroup(const wxString& key) override
    {
        m_changed = true;
        return wxFileConfig::DeleteGroup(key);
    }
    bool DeleteAll() override
    {
        m_changed = true;
        return wxFileConfig::DeleteAll();
    }
    bool RenameEntry(const wxString& oldName, const wxString& newName) override
    {
        m_changed = true;
        return wxFileConfig::RenameEntry(oldName, newName);
    }
    bool RenameGroup(const wxString& oldName, const wxString& newName) override
    {
        m_changed = true;
        return wxFileConfig::RenameGroup(oldName, newName);
    }

private:
    std::string m_path;
    bool m_changed = false;
};

}  // namespace

// The file belongs where the desktop keeps settings ($XDG_CONFIG_HOME, else
// ~/.config).
long SettingsStoreStyle()
{
    wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
    return wxCONFIG_USE_GLOBAL_FILE | wxCONFIG_USE_LOCAL_FILE;
}

// A fresh account has no settings folder yet. The store lists the paths of
// the user's programs, so the folders made for it and the store itself are
// the user's alone, as the desktop's base folder for settings is; a store
// written readable by others before is made private too.
void PrepareSettingsStore()
{
    wxFileName file(SettingsPath());
    if (!wxFileName::DirExists(file.GetPath()))
        wxFileName::Mkdir(file.GetPath(), 0700, wxPATH_MKDIR_FULL);
    if (file.FileExists())
        file.SetPermissions(wxPOSIX_USER_READ | wxPOSIX_USER_WRITE);
}

std::unique_ptr<wxConfigBase> CreateSettingsStore()
{
    return std::make_unique<SettingsFile>(std::string(SettingsPath().fn_str()));
}
