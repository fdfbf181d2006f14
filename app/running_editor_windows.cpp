// The editor's running mark on Windows: a named mutex in the user's session,
// which the system removes when the last handle to it closes, so with the
// process however it ends.
#include "app/running_editor.h"

#include <windows.h>

void MarkEditorRunning()
{
    // The handle is the mark, and stays open until the process ends.
    CreateMutexW(nullptr, FALSE, L"TavlinProgrammerTimer.Running");
}
