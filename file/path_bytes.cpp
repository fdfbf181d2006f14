// Paths kept as their bytes, with the toolkit's UTF-8 conversion that maps
// every byte it cannot decode to a private-use character and back.
#include "file/path_bytes.h"

#include <wx/strconv.h>

namespace {

// The toolkit's range for the bytes: U+100000 plus the byte.
constexpr wxUniChar::value_type kFirstByteCharacter = 0x100000;
constexpr wxUniChar::value_type kLastByteCharacter = 0x1000FF;

const wxMBConv& KeepingBytes()
{
    static const wxMBConvUTF8 conversion(wxMBConvUTF8::MAP_INVALID_UTF8_TO_PUA);
    return conversion;
}

}  // namespace

wxString PathFromBytes(const std::string& bytes)
{
    return wxString(bytes.data(), KeepingBytes(), bytes.size());
}

std::string PathBytes(const wxString& path)
{
    const wxCharBuffer bytes = path.mb_str(KeepingBytes());
    return std::string(bytes.data(), bytes.length());
}

wxString ShownPath(const wxString& path)
{
    wxString shown;
    shown.reserve(path.length());
    for (const wxUniChar c : path) {
        const wxUniChar::value_type value = c.GetValue();
        shown += value >= kFirstByteCharacter && value <= kLastByteCharacter ? wxUniChar(0xFFFD) : c;
    }
    return shown;
}
