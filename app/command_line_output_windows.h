// What the message box shows of a command-line answer on Windows.
#pragma once

#include <string>

// The text as a message box shows it best: a message box wraps lines itself
// in a proportional font, so the lines of a paragraph (wrapped for a
// terminal) become one line, and each option is a line of its own with a
// tab, not a column of spaces, before its description.
std::string MessageBoxText(const std::string& text);
