// The ways a platform tells the editor to stop that the toolkit's session
// events do not cover.
#pragma once

// From now on, a request to stop runs `end` on the user-interface thread,
// from the event loop; a lost display, where the toolkit can no longer be
// used, runs `lastWords` and ends the process. On GTK: SIGTERM and SIGHUP,
// and the X connection lost. On Windows the session's end comes as the
// toolkit's events, and there is nothing more to watch.
void WatchForEnd(void (*end)(), void (*lastWords)());
