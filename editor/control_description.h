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
