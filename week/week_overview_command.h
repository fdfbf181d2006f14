// View > Week Overview.
#pragma once

#include "program/program.h"

class wxWindow;

// Shows the program drawn as a week, in a dialog over `parent`.
void ShowWeekOverview(wxWindow* parent, const Program& program);
