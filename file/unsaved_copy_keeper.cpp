// The copy of an unsaved program: written shortly after each change, removed
// when nothing is unsaved, and offered back at the next start.
#include "file/unsaved_copy_keeper.h"

#include <ctime>

#include <wx/datetime.h>
#include <wx/msgdlg.h>

#include "file/file_commands.h"
#include "window/program_window.h"

UnsavedCopyKeeper::UnsavedCopyKeeper(ProgramWindow& window, FileCommands& files,
                                     const std::string& folder)
    : m_window(window), m_files(files), m_copies(folder), m_timer(this)
{
    Connect(m_timer.GetId(), wxEVT_TIMER, wxTimerEventHandler(UnsavedCopyKeeper::OnTimer));
}

UnsavedCopyKeeper::~UnsavedCopyKeeper()
{
    m_timer.Stop();
    Disconnect(m_timer.GetId(), wxEVT_TIMER, wxTimerEventHandler(UnsavedCopyKeeper::OnTimer));
}

bool UnsavedCopyKeeper::OfferRecovery()
{
    std::vector<LeftCopy> left = m_copies.TakeLeftCopies();
    wxWindow* parent = m_window.GetDialogParent();
    for (LeftCopy& copy : left) {
        UnsavedProgram unsaved;
        if (!UnsavedCopies::Read(copy, unsaved)) {
            const std::string aside = UnsavedCopies::SetAside(copy);
            const wxString where = aside.empty() ? wxString::FromUTF8(copy.path)
                                                 : wxString::FromUTF8(aside);
            wxMessageDialog error(parent,
                                  "An unsaved program was found but could not be read. It was "
                                  "set aside as " + where + ".",
                                  "Tavlin - Recovery error", wxOK | wxICON_ERROR);
            error.ShowModal();
            continue;
        }
        const wxString when =
            wxDateTime(static_cast<time_t>(unsaved.writtenAt)).Format("%Y-%m-%d %H:%M:%S");
        wxMessageDialog question(parent, "Recover the unsaved program from " + when + "?",
                                 "Tavlin - Recover program?", wxYES_NO | wxICON_QUESTION);
        if (!unsaved.fileName.empty())
            question.SetExtendedMessage("Its file: " + wxString::FromUTF8(unsaved.fileName));
        if (question.ShowModal() != wxID_YES) {
            UnsavedCopies::Remove(copy);
            continue;
        }
        m_files.SetFileName(wxString::FromUTF8(unsaved.fileName));
        m_window.ShowRecoveredProgram(unsaved.program);
        // This editor's own copy holds it from now on.
        Write();
        UnsavedCopies::Remove(copy);
        // The others stay for a later start: one program at a time.
        return true;
    }
    return false;
}

void UnsavedCopyKeeper::ProgramChanged(bool modified)
{
    m_modified = modified;
    if (!modified) {
        m_timer.Stop();
        m_copies.Remove();
        return;
    }
    // Not restarted by each change, so that steady typing is still copied
    // every moment.
    if (!m_timer.IsRunning())
        m_timer.StartOnce(kDelayMs);
}

void UnsavedCopyKeeper::WriteNow()
{
    if (!m_modified)
        return;
    m_timer.Stop();
    Write();
}

void UnsavedCopyKeeper::Forget()
{
    m_timer.Stop();
    m_modified = false;
    m_copies.Remove();
}

void UnsavedCopyKeeper::OnTimer(wxTimerEvent&)
{
    if (m_modified)
        Write();
}

void UnsavedCopyKeeper::Write()
{
    UnsavedProgram unsaved;
    unsaved.program = m_window.GetProgram();
    unsaved.fileName = m_files.GetFileName().utf8_string();
    unsaved.writtenAt = static_cast<int64_t>(std::time(nullptr));
    // A copy that could not be written is tried again at the next change;
    // the program itself is still on the screen.
    m_copies.Write(unsaved);
}
