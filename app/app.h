// The application object: starts the editor with its one main window.
#pragma once

#include <wx/app.h>

class App : public wxApp {
public:
    bool OnInit() override;
};
