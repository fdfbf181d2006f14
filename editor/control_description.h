// What a control of the editor does, told to whoever points at it and to
// screen readers, and what is wrong with the value it holds.
#pragma once

#include <wx/colour.h>
#include <wx/string.h>

class wxWindow;

// Sets the control's tooltip and its accessible name to `text`.
void DescribeControl(wxWindow* control, const wxString& text);

// Marks the control's value as one that keeps the program from being sent:
// its text in the theme's error colour, `problem` first in its tooltip
// (before `text`, what DescribeControl told) and as its accessible
// description. An empty problem takes the mark away; the description is then
// `text`, which screen readers would take from the tooltip anyway. A control
// that already shows this is left alone, so the marks can follow every edit.
void ShowProblem(wxWindow* control, const wxString& text, const wxString& problem);

// The theme's colour for errors, as its own error messages use it.
wxColour ErrorColour(wxWindow* control);

// What screen readers are told a control is, where its toolkit class says
// something else: a plain button that switches a state, a panel that holds
// the controls of one thing, a top-level window that is a dialog.
enum class AccessibleRole { kToggleButton, kGrouping, kDialog };
void SetAccessibleRole(wxWindow* control, AccessibleRole role);

// Gives screen readers `name` as the control's name, leaving its tooltip:
// the name says where the control is ("Interval 1 of trigger 2, 06:30:00:
// length"), the tooltip and the description what it takes.
void SetAccessibleName(wxWindow* control, const wxString& name);

// The pressed state of a control with the toggle button role.
void SetAccessiblePressed(wxWindow* control, bool pressed);

// The text screen readers read as the value of a gauge, in place of a
// percentage ("29 of 127 bytes").
void SetAccessibleValueText(wxWindow* control, const wxString& text);

// Has screen readers speak `text` now, as from the control: a status that
// changed while the user's attention is elsewhere.
void Announce(wxWindow* control, const wxString& text);

// Has screen readers speak `text` soon, as a change the user made or caused
// ("Interval 3 added: OFF, 00:00:00", "21 of 127 bytes"): told once to each
// reader, as an announcement from `control` to one that listens for those,
// else as a new description of the focused control, which it then gets
// back once the focus has left it. What is told within one event is told
// together, in order.
void TellChange(wxWindow* control, const wxString& text);

// The focus is about to go to `target` (a command moves it there): what is
// still to be told goes with it, said after the target's own description
// when a reader arrives there.
void TellChangesBeforeFocusing(wxWindow* target);

// The same for a change of the control's own value made as the focus
// leaves it (a text left with Tab), told at once, before the focus arrives
// elsewhere; the mark the value gets after this is not told again.
void TellChangeAsFocusLeaves(wxWindow* control, const wxString& text);

// Gives screen readers `text` as the window's description, read with its
// name (a dialog's message, a chart's content in words).
void DescribeWindow(wxWindow* window, const wxString& text);

// A label that only takes up room (an empty spacer) or only heads a group:
// screen readers are not to read it as the name of the control beside it.
void KeepFromLabelling(wxWindow* label);
