// The icon on Windows: every size of the icon that tavlin.exe carries (its
// first icon resource, packaging/windows/tavlin.rc.in), so that the title
// bar takes the 16 or 24 px image and Alt+Tab the 32 or 48 px one.
#include "window/application_icon.h"

#include <windows.h>

#include <wx/iconbndl.h>
#include <wx/toplevel.h>

void SetApplicationIcon(wxTopLevelWindow& window)
{
    window.SetIcons(wxIconBundle("aaaa", GetModuleHandleW(nullptr)));
}
