// Tight buttons on Windows: its buttons are as small as their content already.
#include "editor/button_style.h"

void MakeButtonTight(wxWindow*, int) {}
