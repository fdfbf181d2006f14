// Paths as the file system has them: bytes, which need not be UTF-8 (names
// from old USB sticks and archives). A path is kept in a wxString with each
// byte that is not part of UTF-8 text as a private-use character of its own,
// so that it converts back to the very same bytes.
#pragma once

#include <string>

#include <wx/string.h>

// The path whose bytes are these.
wxString PathFromBytes(const std::string& bytes);
// The bytes of the path, as the file system takes them.
std::string PathBytes(const wxString& path);
// The path as it is shown: each byte that is not UTF-8 text as U+FFFD.
wxString ShownPath(const wxString& path);
