// Replacing a file's whole content so that a crash, a full disk or a refused
// step never leaves a cut or missing file behind.
#pragma once

#include <functional>
#include <string>

// Makes `bytes` the content of the file at `path` (a UTF-8 path), which may
// exist or not. A symbolic link is followed and stays a link; the file it
// names gets the new content. The bytes go to a temporary file in the
// target's folder, which is flushed to disk, given the old file's permission
// bits (and owner and group where the process may set them) and renamed over
// the target; the folder is flushed last. A hard-linked target gets a new
// inode, so its other names keep the old content.
//
// Refused: a target that is not a regular file, one without any write
// permission bit (even where the process could write it anyway, as root)
// and one the process may not write.
//
// Returns false on any failure, and no temporary file is left; the target is
// then byte for byte what it was. Once the rename has succeeded the file is
// saved: a folder the process may not open (one it may write but not list)
// or a file system that cannot flush folders leaves the rename as durable as
// the file system makes it, and is no failure. Only a folder flush that
// reports an input/output error is: the target has the new content but may
// lose it in a power cut.
bool WriteFileSafely(const std::string& path, const std::string& bytes);

// The same, telling where the new content is when it failed after the old
// file was already gone: Windows' ReplaceFileW can take the old file away
// and then fail to give the new one its name, and a move may fail after it.
// `keptAt` then names the temporary file, which is left as the only copy of
// the new content; otherwise it is made empty. (A rename on POSIX never
// leaves the target without either content.)
bool WriteFileSafely(const std::string& path, const std::string& bytes, std::string& keptAt);

// Runs between the complete, flushed temporary file and the rename that makes
// it the target, with the temporary file's path. Only tests set it: to look at
// the temporary file, or to make the last step fail as a read-only or
// damaged file system would. Returns the previous one.
using BeforeReplaceHook = std::function<void(const std::string& temporaryPath)>;
BeforeReplaceHook ReplaceBeforeReplaceHook(BeforeReplaceHook hook);
