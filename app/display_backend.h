// The display backend the toolkit starts on.
#pragma once

// The flash panel draws straight to the screen, which works on X11 but not
// on Wayland, where GTK draws only when the compositor asks for a frame.
// Call before the toolkit starts: it makes GTK try X11 (XWayland) first
// unless the user has chosen a backend through GDK_BACKEND.
void PreferX11Display();
