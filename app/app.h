// The application object: starts the editor with its one main window, and
// opens the program file named on the command line, if any.
#pragma once

#include <wx/app.h>
#include <wx/string.h>

class App : public wxApp {
public:
    // Runs before the toolkit starts, which is when its display backend is
    // chosen.
    App();
    ~App() override;
    bool OnInit() override;

    // The program file to open once the main window is shown; set before
    // the toolkit starts, empty for none.
    static void SetFileToOpen(const wxString& path);

private:
    // The session ends: the unsaved program is copied, and the editor ends
    // without a question.
    void OnQueryEndSession(wxCloseEvent& event);
    void OnEndSession(wxCloseEvent& event);
};

wxDECLARE_APP(App);
