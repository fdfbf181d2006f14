// No running mark elsewhere than on Windows (see running_editor.h).
#include "app/running_editor.h"

void MarkEditorRunning() {}
