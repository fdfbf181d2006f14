// Pictures go to disk the way programs do.
#include "file/picture_file.h"

#include "file/safe_file_write.h"

bool WritePictureFile(const wxString& path, const std::string& bytes)
{
    return WriteFileSafely(path.utf8_string(), bytes);
}
