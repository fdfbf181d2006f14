// Command-line answers on Windows. The editor is a GUI program, which
// Windows starts without a console: its answer goes where its standard
// handle leads when the caller redirected it (a file, a pipe), else to the
// console of the program it was started from (a command prompt), else, when
// it was started from the desktop, into a message box.
#include "app/command_line_output.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "app/command_line_output_windows.h"
#include "file/wide_path_windows.h"

namespace {

// Windows' own line ends, in files as on the console.
std::string WithWindowsLineEnds(const std::string& text)
{
    std::string result;
    result.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n')
            result += '\r';
        result += c;
    }
    return result;
}

bool IsOptionLine(const std::string& line)
{
    return line.compare(0, 3, "  -") == 0;
}

// "  --help     show this help" as "--help<tab>show this help".
std::string OptionLine(const std::string& line)
{
    const size_t option = line.find_first_not_of(' ');
    const size_t gap = line.find("  ", option);
    const size_t description = gap == std::string::npos ? gap : line.find_first_not_of(' ', gap);
    if (description == std::string::npos)
        return line.substr(option);
    return line.substr(option, gap - option) + "\t" + line.substr(description);
}

}  // namespace

std::string MessageBoxText(const std::string& text)
{
    std::vector<std::string> lines;
    // Whether the last line is prose that a next line of prose continues.
    bool continued = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        const bool usage = line.compare(0, 6, "Usage:") == 0;
        if (IsOptionLine(line)) {
            lines.push_back(OptionLine(line));
            continued = false;
        } else if (continued && !line.empty() && !usage) {
            lines.back() += " " + line;
        } else {
            lines.push_back(line);
            continued = !line.empty() && !usage;
        }
    }
    std::string result;
    for (const std::string& line : lines)
        result += (result.empty() ? "" : "\n") + line;
    return result;
}

namespace {

std::wstring Wide(const std::string& text)
{
    std::wstring wide;
    ToWidePath(text, wide);
    return wide;
}

// WriteFile keeps nothing back in the process: what it took has left.
bool WriteBytes(HANDLE handle, const std::string& bytes)
{
    size_t written = 0;
    while (written < bytes.size()) {
        DWORD count = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - written, 1 << 20));
        if (!WriteFile(handle, bytes.data() + written, chunk, &count, nullptr) || count == 0)
            return false;
        written += count;
    }
    return true;
}

// A console takes UTF-16, whatever its code page: every letter of a file
// name shows as typed.
bool WriteConsoleText(HANDLE console, const std::wstring& text)
{
    size_t written = 0;
    while (written < text.size()) {
        DWORD count = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(text.size() - written, 8192));
        if (!WriteConsoleW(console, text.data() + written, chunk, &count, nullptr) || count == 0)
            return false;
        written += count;
    }
    return true;
}

bool WriteTo(HANDLE handle, const std::string& text)
{
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode))
        return WriteConsoleText(handle, Wide(text));
    return WriteBytes(handle, text);
}

bool IsUsable(HANDLE handle)
{
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// The console of the parent process, if it has one. The prompt has already
// come back by now (a command prompt does not wait for a GUI program), so
// the answer appears after it, as with any GUI program that answers there.
bool WriteToParentConsole(const std::string& text)
{
    if (!AttachConsole(ATTACH_PARENT_PROCESS))
        return false;
    HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, 0, nullptr);
    bool written = false;
    if (console != INVALID_HANDLE_VALUE) {
        written = WriteConsoleText(console, Wide(text));
        CloseHandle(console);
    }
    FreeConsole();
    return written;
}

}  // namespace

bool ShowCommandLineText(const std::string& text, CommandLineOutput kind)
{
    const std::string windowsText = WithWindowsLineEnds(text);
    HANDLE handle = GetStdHandle(kind == CommandLineOutput::Answer ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    if (IsUsable(handle))
        return WriteTo(handle, windowsText);
    if (WriteToParentConsole("\r\n" + windowsText))
        return true;
    const UINT icon = kind == CommandLineOutput::Answer ? MB_ICONINFORMATION : MB_ICONERROR;
    return MessageBoxW(nullptr, Wide(MessageBoxText(text)).c_str(), L"Tavlin - Programmer Timer v2", MB_OK | icon) != 0;
}
