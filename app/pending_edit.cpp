// An edit still in the focused text, taken into the program before a command
// reads it.
#include "app/main_frame.h"

void MainFrame::CommitPendingEdit()
{
}
