// The application object: starts the editor with its one main window.
#pragma once

#include <wx/app.h>

class App : public wxApp {
public:
    // Runs before the toolkit starts, which is when its display backend is
    // chosen.
    App();
    bool OnInit() override;
};
