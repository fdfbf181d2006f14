// Commands whose behaviour is not built yet: they are connected and do nothing.
#include "app/main_frame.h"

void MainFrame::OnProgram(wxCommandEvent&) {}
