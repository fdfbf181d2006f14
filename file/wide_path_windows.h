// UTF-8 paths as Windows' wide-character calls take them.
#pragma once

#include <string>

// Converts `utf8` to UTF-16 in `wide`. Returns false for an empty path and
// for bytes that are not UTF-8, which name no file.
bool ToWidePath(const std::string& utf8, std::wstring& wide);

// Converts a path Windows gave back to UTF-8 in `utf8`. Returns false for
// UTF-16 that is not well formed.
bool FromWidePath(const std::wstring& wide, std::string& utf8);
