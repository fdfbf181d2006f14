// The two 16 x 16 icons of the editor's small buttons, drawn in memory.
#pragma once

#include <wx/bitmap.h>

// A red cross: removes an interval or a trigger.
wxBitmap DeleteIcon();

// A blue plus: appends an interval to a trigger.
wxBitmap AddIcon();
