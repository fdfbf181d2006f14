// Entry point of the editor.
#include "app/app.h"

#include "app/main_frame.h"

wxIMPLEMENT_APP(App);

bool App::OnInit()
{
    auto* frame = new MainFrame(MainFrame::kTitle, wxDefaultPosition, wxSize(315, 450));
    frame->Show(true);
    SetTopWindow(frame);
    return true;
}
