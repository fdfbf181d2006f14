// The line that tells a first-time user how to begin, in a trigger column
// that holds no trigger.
#pragma once

class wxWindow;

// The hint's text, and the name of the window that shows it.
extern const char kEmptyColumnHint[];
extern const char kEmptyColumnHintName[];

// Shows the hint at the top of `column` while none of the column's other
// children is shown, and takes it away as soon as one is: the first trigger
// takes its place, and removing the last brings it back. The hint is no
// item of the column's sizer, so it changes neither the column's size nor
// the order of its panels. Call it once, after making the column.
void ShowHintWhileEmpty(wxWindow* column);
