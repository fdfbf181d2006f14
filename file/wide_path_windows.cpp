// UTF-8 paths as Windows' wide-character calls take them.
#include "file/wide_path_windows.h"

#include <climits>

#include <windows.h>

// Converts paths between UTF-8 and UTF-16 with two calls each way: the first, given no buffer,
// returns the length needed, and the second fills a string of exactly that length.
bool ToWidePath(const std::string& utf8, std::wstring& wide)
{
    if (utf8.empty() || utf8.size() > static_cast<std::size_t>(INT_MAX)) {
        return false;
    }
    const int size = static_cast<int>(utf8.size());
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    if (length <= 0) {
        return false;
    }
    // From here on the caller's string is overwritten, even when the result is false.
    wide.assign(static_cast<std::size_t>(length), L'\0');
    // The explicit size makes the call convert embedded NULs too, so a path of 'a', NUL, 'b' is
    // refused here; a function taking a C string would see only "a".
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), length) == length &&
           wide.find(L'\0') == std::wstring::npos;
}

bool FromWidePath(const std::wstring& wide, std::string& utf8)
{
    if (wide.empty() || wide.size() > static_cast<std::size_t>(INT_MAX)) {
        return false;
    }
    const int size = static_cast<int>(wide.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), size, nullptr, 0, nullptr, nullptr);
    if (length <= 0) {
        return false;
    }
    utf8.assign(static_cast<std::size_t>(length), '\0');
    return WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), size, utf8.data(), length, nullptr,
                               nullptr) == length;
}
