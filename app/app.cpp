// Entry point of the editor.
#include "app/app.h"

#include "app/display_backend.h"
#include "app/main_frame.h"

wxIMPLEMENT_APP(App);

App::App()
{
    // The flash panel must reach the screen the moment it swaps, which only
    // X11 lets a program do; under Wayland, XWayland provides it.
    PreferX11Display();
}

bool App::OnInit()
{
    auto* frame = new MainFrame(MainFrame::kTitle, wxDefaultPosition, wxSize(315, 450));
    frame->Show(true);
    SetTopWindow(frame);
    return true;
}
