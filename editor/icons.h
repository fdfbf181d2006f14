// The icons of the editor's small buttons, drawn in memory from one set
// of shapes at every size a screen's scale asks for.
#pragma once

#include <wx/bitmap.h>
#include <wx/bmpbndl.h>

// A red cross: removes an interval or a trigger. `size` pixels square; at
// 16 it is the design's picture pixel for pixel.
wxBitmap DeleteIcon(int size = 16);

// A blue plus: appends an interval to a trigger.
wxBitmap AddIcon(int size = 16);

// The plus with a red "!" in its corner: the trigger has no interval yet.
wxBitmap MarkedAddIcon(int size = 16);

// Each icon at 16, 24, 32 and 48 pixels, for a button to take the one its
// screen's scale needs (wxWidgets scales between them).
wxBitmapBundle DeleteIcons();
wxBitmapBundle AddIcons();
wxBitmapBundle MarkedAddIcons();
