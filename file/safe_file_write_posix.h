// What the POSIX write of a file's whole content offers its tests beyond
// WriteFileSafely (safe_file_write.h).
#pragma once

#include <functional>

// The calls that make the new content durable, as the write makes them:
// `flush` (fsync) of the temporary file and later of the folder, `rename`
// (renameat) of the temporary file over the target, both named in the folder
// whose descriptor is given, and `openFolder` for the folder's flush, from
// that descriptor. Only tests replace them: to see their order, or to make one fail as
// a damaged file system would. Returns the previous ones.
struct DurableWriteCalls {
    std::function<int(int fd)> flush;
    std::function<int(int folder, const char* from, const char* to)> rename;
    std::function<int(int folder)> openFolder;
};
DurableWriteCalls ReplaceDurableWriteCalls(DurableWriteCalls calls);
// The calls the write makes when no test has replaced them.
DurableWriteCalls SystemDurableWriteCalls();
