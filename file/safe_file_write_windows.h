// The Windows calls that put a saved file in its place, for the tests that
// make them fail as a network drive, another program or a damaged volume
// would.
#pragma once

#include <functional>
#include <string>

// `replaceFile` is ReplaceFileW of an existing target by the complete
// temporary file, without a backup name; `moveFile` is MoveFileExW of the
// temporary file to the target, replacing it and written through to the
// disk: for a new file, for a target whose volume does not support
// ReplaceFileW, and for a target that ReplaceFileW took away without putting
// the new file in its place. Each returns 0, or the error Windows reported
// (GetLastError). Only tests replace them; returns the previous ones.
struct ReplaceCalls {
    std::function<unsigned long(const std::wstring& replaced, const std::wstring& replacement)> replaceFile;
    std::function<unsigned long(const std::wstring& from, const std::wstring& to)> moveFile;
};
ReplaceCalls ReplaceWindowsReplaceCalls(ReplaceCalls calls);
// The calls the write makes when no test has replaced them.
ReplaceCalls SystemWindowsReplaceCalls();
