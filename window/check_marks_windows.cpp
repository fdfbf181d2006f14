// The check mark on Windows: the system draws it, quickly.
#include "window/check_marks.h"

void DrawCheckMarksQuickly() {}
