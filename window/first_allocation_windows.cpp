// A window's first allocation on Windows: nothing to do, the system lays a
// window out at the size it is created with.
#include "window/first_allocation.h"

void HoldContentsBeforeShowing(wxTopLevelWindow*) {}
