// The application object.
#include "app/app.h"

#include "app/display_backend.h"
#include "app/main_frame.h"
#include "file/safe_file_write.h"
#include "window/settings_store.h"
#include "app/session_end.h"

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

MainFrame* TheFrame()
{
    return wxDynamicCast(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, MainFrame);
}

void EndWithoutQuestion()
{
    if (MainFrame* frame = TheFrame())
        frame->EndWithoutQuestion();
}

void WriteUnsavedCopyNow()
{
    if (MainFrame* frame = TheFrame())
        frame->WriteUnsavedCopyNow();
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
    Connect(wxEVT_QUERY_END_SESSION, wxCloseEventHandler(App::OnQueryEndSession));
    Connect(wxEVT_END_SESSION, wxCloseEventHandler(App::OnEndSession));
}

App::~App()
{
    Disconnect(wxEVT_QUERY_END_SESSION, wxCloseEventHandler(App::OnQueryEndSession));
    Disconnect(wxEVT_END_SESSION, wxCloseEventHandler(App::OnEndSession));
}

void App::OnQueryEndSession(wxCloseEvent&)
{
    // Not vetoed: the session may end, and nothing is lost when it does.
    WriteUnsavedCopyNow();
}

void App::OnEndSession(wxCloseEvent&)
{
    // Instead of the toolkit's own, which closes the window as its close box
    // would and so asks whether to save.
    EndWithoutQuestion();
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
    // The toolkit hands signals to the event loop that runs when it is told
    // of them, so the loop must run first.
    CallAfter([] { WatchForEnd(&EndWithoutQuestion, &WriteUnsavedCopyNow); });
    // Shown first, so that the questions and an open error have their
    // window to stand on. A recovered program is the newer work, and takes
    // the place of a file named on the command line.
    if (!frame->OfferRecovery() && !FileToOpen().empty())
        frame->OpenFile(FileToOpen());
    return true;
}
