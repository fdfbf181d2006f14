// What the commands of the File, Program and View menus ask of the window
// that shows the program. The main window implements it; the commands see
// nothing else of that window, so they can be run against a stand-in.
#pragma once

#include "program/program.h"

class wxWindow;

class ProgramWindow {
public:
    // The program as the window shows it.
    virtual Program GetProgram() const = 0;
    // Shows a program read from a file in place of the one shown: it is the
    // saved program and the first step of a new undo history.
    virtual void ShowOpenedProgram(const Program& program) = 0;
    // Shows no program after a file that could not be read: no trigger, an
    // empty memory gauge, and a new undo history.
    virtual void ShowNoProgram() = 0;
    // Shows a program recovered from an unsaved copy: changed, with no saved
    // program to go back to, and the first step of a new undo history.
    virtual void ShowRecoveredProgram(const Program& program) = 0;
    // Whether the shown program differs from the one last opened or saved.
    virtual bool IsModified() const = 0;
    // Every change is reported here; false makes the shown program the
    // saved one.
    virtual void SetModified(bool modified) = 0;
    // The window the commands' dialogs and message boxes belong to.
    virtual wxWindow* GetDialogParent() = 0;

protected:
    ~ProgramWindow() = default;
};
