// The POSIX reader's one test seam.
#pragma once

#include <cstddef>
#include <functional>

#include <sys/types.h>

// The read(2) call the reader makes. Only tests replace it: to make a read
// fail in the middle of a file, as a damaged disk or a lost network share
// would. Returns the previous one; an empty one is read(2).
using FileReadCall = std::function<ssize_t(int fd, char* buffer, std::size_t size)>;
FileReadCall ReplaceFileReadCall(FileReadCall call);
