// Keeps a copy of the program in the state folder while it has unsaved
// changes, so that an editor ended by a signal, a crash or the end of the
// session loses nothing; at the next start it offers the copies that ended
// editors left.
#pragma once

#include <memory>

#include <wx/event.h>
#include <wx/timer.h>

#include "file/unsaved_copies.h"

class FileCommands;
class ProgramWindow;

class UnsavedCopyKeeper : public wxEvtHandler {
public:
    // Copies are kept in `folder` (UnsavedCopyFolder() in the editor; an
    // empty one keeps none).
    UnsavedCopyKeeper(ProgramWindow& window, FileCommands& files, const std::string& folder);
    ~UnsavedCopyKeeper() override;

    // Asks, for each copy an ended editor left, whether to recover it; Yes
    // shows it as a changed program with its file, No removes it. An
    // unreadable copy is set aside and the user told. Returns whether a
    // program was recovered.
    bool OfferRecovery();

    // Called after every change of the modified flag: a changed program is
    // copied within a moment, and an unchanged one needs no copy.
    void ProgramChanged(bool modified);
    // Writes the copy at once if the program has unsaved changes, for an
    // editor that is about to end without asking.
    void WriteNow();
    // The editor ends normally: whatever was unsaved has been answered for.
    void Forget();

    // How long after a change the copy is written at the latest.
    static constexpr int kDelayMs = 300;

private:
    void OnTimer(wxTimerEvent& event);
    void Write();

    ProgramWindow& m_window;
    FileCommands& m_files;
    UnsavedCopies m_copies;
    wxTimer m_timer;
    bool m_modified = false;
};
