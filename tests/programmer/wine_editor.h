// The Windows editor under Wine, started and driven from outside as a user
// does: started with a program file, its Program button and then the
// Screen Programmer's Start button clicked through X (xdotool), what its
// windows show read by window_texts, a Windows program of the tests run in
// the same Wine prefix. Nothing of this runs inside the editor, and no Wine
// program runs while a transmission does: the status is read once, after
// the light sensor has seen the run end.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

#include <wx/gdicmn.h>

// A control of a Windows program's window as window_texts printed it.
struct ShownControl {
    std::string className;
    wxRect rect;  // screen coordinates, which are the X root's under Wine
    std::string text;
};

// The lines of window_texts ("control CLASS L T R B TEXT") as controls;
// other lines are left out.
std::vector<ShownControl> ParseShownControls(const std::string& output);

class WineEditor {
public:
    // Makes a fresh Wine prefix in prefixFolder, starts tavlinExe there with
    // the program file, clicks Program and waits for the Screen Programmer
    // dialog, then moves the dialog's left edge to dialogLeft (so that it
    // overlaps no other window under test). Failure() tells what went wrong.
    WineEditor(const std::string& tavlinExe, const std::string& windowTextsExe,
               const std::string& prefixFolder, const std::string& programFile, int dialogLeft);
    ~WineEditor();
    WineEditor(const WineEditor&) = delete;
    WineEditor& operator=(const WineEditor&) = delete;

    // Empty when the dialog is open and idle, its panel found.
    const std::string& Failure() const { return m_failure; }
    // The flash panel's screen area.
    wxRect Panel() const { return m_panel; }
    // The dialog's X window, as xdotool names it.
    const std::string& DialogWindow() const { return m_dialogWindow; }

    // Clicks Start, as the user does, once the prefix's server has written
    // out the registry that Wine programs changed before (see
    // WaitForRegistrySaved).
    bool PressStart();
    // For another program of the tests' run in this prefix (the Win32
    // reference transmitter): waits as PressStart does before its click, and
    // counts from now as from a press.
    void WaitAsForAPress();
    // The command that runs a Windows program in this prefix.
    std::vector<std::string> CommandFor(const std::string& windowsExe) const;
    // When the prefix's registry files were written since Start was last
    // pressed (or WaitAsForAPress returned), in seconds after it, one for
    // each file written.
    std::vector<double> RegistryWritesSincePress() const;
    // Waits until the Start/Stop button shows "Start" again (window_texts
    // gives up after 30 s) and returns the status line the dialog shows.
    std::string ReadStatus();

private:
    // window_texts' output for the windows titled so, after waiting for a
    // control to show waitFor; empty when it found none.
    std::string Texts(const std::string& waitFor, const std::string& title);
    // The prefix's server writes the registry branches changed since its
    // last look to their files every 30 s, and while it writes, every
    // thread of every Wine program that waits for it waits on: a worker
    // asleep until its deadline wakes that much late. Starting a Wine
    // program changes the registry, so a transmission begun just after one
    // meets that write mid-run, which Windows has no counterpart of. This
    // waits until the server has written the files, or for one whole period
    // in which it had nothing to write.
    void WaitForRegistrySaved();
    // The registry files' times of last writing, on the system clock.
    std::vector<double> RegistryWritten() const;

    std::string m_prefix;
    double m_pressedAt = 0.0;  // on the system clock, as file times are
    std::string m_windowTexts;
    std::string m_failure;
    pid_t m_editor = -1;
    wxRect m_panel;
    std::string m_dialogWindow;
    wxPoint m_start;  // the middle of the Start button
};
