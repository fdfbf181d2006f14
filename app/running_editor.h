// A mark that the editor runs, for the programs that replace or remove it.
#pragma once

// Sets the mark for as long as the process lives. On Windows the installer
// and the uninstaller look for it (a named mutex, "TavlinProgrammerTimer.Running")
// and ask the user to close the editor first: Windows lets no program
// replace or delete a running program's file. Elsewhere the package manager
// replaces a running program's files without harm, and there is no mark.
void MarkEditorRunning();
