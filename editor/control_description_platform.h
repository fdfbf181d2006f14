// What each platform's accessibility layer is told of a control; one file
// per platform implements it (control_description_gtk.cpp,
// control_description_windows.cpp).
#pragma once

#include <wx/string.h>

class wxWindow;

// Gives screen readers `description` as the control's accessible
// description, in place of the one they had.
void SetAccessibleDescription(wxWindow* control, const wxString& description);
// Marks the control as holding a value that is not valid (a problem mark),
// or takes the mark away.
void SetAccessibleInvalid(wxWindow* control, bool invalid);
// The control's accessible description as screen readers have it now.
wxString AccessibleDescription(wxWindow* control);
// Whether a screen reader listens for announcements (Announce); one that
// does not (Orca 43) is told a change as the focused control's new
// description instead.
bool AnnouncementsHeard();
