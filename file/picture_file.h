// Writing a picture's encoded bytes to a file, as safely as a program file.
#pragma once

#include <string>

#include <wx/string.h>

// A failed write leaves whatever was at the path unchanged; returns whether
// the whole picture reached the file.
bool WritePictureFile(const wxString& path, const std::string& bytes);
