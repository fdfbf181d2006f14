// The program's own icon on a top-level window: its title bar, the
// taskbar and Alt+Tab show it instead of the system's default.
#pragma once

class wxTopLevelWindow;

void SetApplicationIcon(wxTopLevelWindow& window);
