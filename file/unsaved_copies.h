// The copies of unsaved programs in the state folder: this editor's own,
// written as the program changes, and those of editors that ended without
// saving, offered at the next start. Each copy has a lock file beside it that
// its editor holds while it runs, so that two editors never take each
// other's copy.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "file/unsaved_copy_place.h"
#include "program/program.h"

// What a copy holds: the program, the file it was last opened from or saved
// to (empty when none) and when the copy was written (seconds since 1970).
struct UnsavedProgram {
    Program program;
    std::string fileName;
    int64_t writtenAt = 0;
};

// The bytes of a copy: a header line, the file name and the program file's
// bytes, each with its length, so that a copy cut short or changed is
// refused rather than read as another program.
std::string FormatUnsavedCopy(const UnsavedProgram& unsaved);
bool ParseUnsavedCopy(std::string_view bytes, UnsavedProgram& unsaved);

// A copy left by an editor that has ended, held by this editor (its lock is
// taken) until it is recovered, removed or set aside.
struct LeftCopy {
    std::string path;
    CopyLock lock;
};

class UnsavedCopies {
public:
    // `folder` is the state folder; an empty one keeps no copies.
    explicit UnsavedCopies(std::string folder);

    // The copies whose editors have ended, in name order; each is held
    // until it is given to Read, Remove or SetAside, or dropped. Temporary
    // files of writes that never ended are removed on the way.
    std::vector<LeftCopy> TakeLeftCopies();
    // False when the copy cannot be read or is not one.
    static bool Read(const LeftCopy& copy, UnsavedProgram& unsaved);
    static void Remove(LeftCopy& copy);
    // Renames an unreadable copy so that it is never offered again; returns
    // its new path, empty when even that failed.
    static std::string SetAside(LeftCopy& copy);

    // This editor's own copy, made or replaced whole; its lock is taken the
    // first time. Returns false when it could not be written.
    bool Write(const UnsavedProgram& unsaved);
    // Removes this editor's own copy (nothing to recover any more).
    void Remove();
    const std::string& OwnPath() const { return m_ownPath; }

private:
    std::string m_folder;
    std::string m_ownPath;
    CopyLock m_ownLock;
};
