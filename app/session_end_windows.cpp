// Windows ends a session with the messages the toolkit turns into its
// session events, which the application object answers.
#include "app/session_end.h"

void WatchForEnd(void (*)(), void (*)()) {}
