// What the kill test runs and kills: one Save of a program file, or one write
// of the settings, as the editor makes them.
//   save_under_kill program TARGET CONTENT_FILE
//   save_under_kill settings VALUE   (the store under $XDG_CONFIG_HOME)
// Exits 0 when the write succeeded.
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <wx/config.h>
#include <wx/init.h>

#include "file/safe_file_write.h"
#include "window/settings_store.h"

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "program" && argc == 4) {
        std::ifstream in(argv[3], std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return WriteFileSafely(argv[2], bytes) ? 0 : 1;
    }
    if (mode == "settings" && argc == 3) {
        wxInitializer toolkit;
        UseSettingsFileWriter([](const std::string& path, const std::string& bytes) {
            return WriteFileSafely(path, bytes);
        });
        std::unique_ptr<wxConfigBase> store = OpenSettingsStore();
        const std::string value = argv[2];
        // As many values as the editor keeps, each as long as a long path.
        for (int i = 0; i < 8; ++i)
            store->Write(wxString::Format("value%d", i), wxString(value) + wxString(4000, 'v'));
        store->Write("Width", std::stol(value));
        return 0;
    }
    return 2;
}
