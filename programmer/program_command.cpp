// The Program command.
#include "programmer/program_command.h"

#include <cstdint>
#include <vector>

#include <wx/msgdlg.h>

#include "programmer/device_image.h"
#include "programmer/program_check.h"
#include "programmer/screen_programmer_dialog.h"

// Encodes only a program that passed the checks, and returns once the user has closed the modal
// dialog shown, error or programmer.
ProgramProblem RunProgramCommand(wxWindow* parent, const Program& program)
{
    const ProgramProblem problem = LocateProgrammingProblem(program);
    if (problem.place != ProblemPlace::kNone) {
        wxMessageDialog error(parent, wxString::FromUTF8(problem.message),
                              "Tavlin - Programming error", wxICON_HAND);
        if (!problem.detail.empty())
            error.SetExtendedMessage(wxString::FromUTF8(problem.detail));
        error.ShowModal();
        return problem;
    }
    std::vector<uint8_t> image;
    EncodeDeviceImage(program, image);
    ScreenProgrammerDialog dialog(parent);
    // Set before the dialog opens: the gauge's range, the total time and what Start sends come
    // from it.
    dialog.SetImage(image);
    dialog.ShowModal();
    // Still kNone if the run failed or was stopped.
    return problem;
}
