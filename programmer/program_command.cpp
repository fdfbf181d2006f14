// The Program button: checks the program and sends its device image through
// the screen programmer.
#include "app/main_frame.h"

#include <wx/msgdlg.h>

#include "programmer/program_check.h"
#include "programmer/screen_programmer_dialog.h"

void MainFrame::OnProgram(wxCommandEvent&)
{
    CommitPendingEdit();
    const std::string problem = FindProgrammingProblem(GetProgram());
    if (!problem.empty()) {
        wxMessageDialog error(this, wxString::FromUTF8(problem), "Tavlin - Programming error",
                              wxICON_HAND);
        error.ShowModal();
        return;
    }
    std::vector<uint8_t> image;
    BuildDeviceImage(image);
    ScreenProgrammerDialog dialog(this);
    dialog.SetImage(image);
    dialog.ShowModal();
}
