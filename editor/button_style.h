// How close a small button's frame sits to its picture or label.
#pragma once

class wxWindow;

// GTK's themes give every button the padding and minimum size of a dialog's
// buttons, which would make a row of the trigger column twice as tall; this
// leaves `sidePadding` pixels beside the content and no minimum size. The
// buttons of other toolkits are already as small as their content.
void MakeButtonTight(wxWindow* button, int sidePadding);
