// The line that tells a first-time user how to begin, in a trigger column
// that holds no trigger, and the button under it that begins.
#pragma once

class wxWindow;

// The hint's text, and the name of the window that shows it.
extern const char kEmptyColumnHint[];
extern const char kEmptyColumnHintName[];
// The button's label and name, and the identifier of its click, which rises
// to the window that holds the column as a button event: the Insert command.
extern const char kInsertFirstTriggerLabel[];
extern const char kInsertFirstTriggerName[];
extern const int kInsertFirstTriggerId;

// Shows the hint and its button at the top of `column` while none of the
// column's other children is shown, and takes them away as soon as one is:
// the first trigger takes their place, and removing the last brings them
// back. They are no items of the column's sizer, so they change neither the
// column's size nor the order of its panels. Call it once, after making the
// column.
void ShowHintWhileEmpty(wxWindow* column);

// Where the focus goes once the column is left empty (its last trigger
// hidden): the button, which screen readers hear with the hint. Shows them
// at once when they are not there yet.
void FocusEmptyColumnHint(wxWindow* column);
