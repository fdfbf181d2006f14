// What a control of the editor does, told to whoever points at it and to
// screen readers.
#pragma once

#include <wx/string.h>

class wxWindow;

// Sets the control's tooltip and its accessible name to `text`.
void DescribeControl(wxWindow* control, const wxString& text);
