// The edit a focused time or length text still holds.
#include "app/main_frame.h"

void MainFrame::CommitPendingEdit() {}
