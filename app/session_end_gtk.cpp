// SIGTERM and SIGHUP through the toolkit's own signal handling, which runs
// the handler from the event loop, and the X connection lost through Xlib's
// handler, after which Xlib ends the process.
#include "app/session_end.h"

#include <csignal>

#include <unistd.h>

#include <X11/Xlib.h>
#include <wx/app.h>

namespace {

void (*g_end)() = nullptr;
void (*g_lastWords)() = nullptr;

void OnStopSignal(int)
{
    if (g_end)
        g_end();
}

// GDK's own handler only reports the loss and ends the process; there is no
// display left to ask anything on, so the copy is written here, before that.
int OnDisplayLost(Display*)
{
    if (g_lastWords)
        g_lastWords();
    _exit(1);
}

}  // namespace

void WatchForEnd(void (*end)(), void (*lastWords)())
{
    g_end = end;
    g_lastWords = lastWords;
    wxTheApp->SetSignalHandler(SIGTERM, &OnStopSignal);
    wxTheApp->SetSignalHandler(SIGHUP, &OnStopSignal);
    XSetIOErrorHandler(&OnDisplayLost);
}
