// The application object.
#include "app/app.h"

#include "app/display_backend.h"
#include "app/main_frame.h"
#include "file/safe_file_write.h"
#include "window/settings_store.h"

// The toolkit creates the App itself, inside wxEntry: started that way, it
// reports a missing display on standard error instead of in a message box
// that cannot be shown.
wxIMPLEMENT_APP_NO_MAIN(App);

namespace {

wxString& FileToOpen()
{
    static wxString path;
    return path;
}

}  // namespace

void App::SetFileToOpen(const wxString& path)
{
    FileToOpen() = path;
}

App::App()
{
    // The flash panel must reach the screen the moment it swaps, which only
    // X11 lets a program do; under Wayland, XWayland provides it.
    PreferX11Display();
}

bool App::OnInit()
{
    // The settings are replaced as a whole, as a program file is.
    UseSettingsFileWriter([](const std::string& path, const std::string& bytes) {
        return WriteFileSafely(path, bytes);
    });
    // In pixels of a 96-DPI screen: Windows counts the screen's own.
    auto* frame = new MainFrame(MainFrame::kTitle, wxDefaultPosition,
                                wxWindow::FromDIP(wxSize(315, 450), nullptr));
    frame->Show(true);
    SetTopWindow(frame);
    // Shown first, so that an open error has its window to stand on.
    if (!FileToOpen().empty())
        frame->OpenFile(FileToOpen());
    return true;
}
