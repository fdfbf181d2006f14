// File > Open Recent: the last programs opened or saved, kept in the
// configuration store beside the window geometry.
#include "app/main_frame.h"

#include <wx/config.h>
#include <wx/filehistory.h>
#include <wx/menu.h>

#include "app/settings_store.h"

namespace {

constexpr size_t kRecentFileCount = 4;
const char kRecentFilesGroup[] = "Recent Files";

}  // namespace

void MainFrame::OnOpenRecent(wxCommandEvent& event)
{
    CommitPendingEdit();
    const int index = event.GetId() - wxID_FILE1;
    if (index < 0 || static_cast<size_t>(index) >= m_recentFiles->GetCount())
        return;
    OpenProgram(m_recentFiles->GetHistoryFile(static_cast<size_t>(index)));
}

void MainFrame::LoadRecentFiles()
{
    m_recentFiles = std::make_unique<wxFileHistory>(kRecentFileCount, wxID_FILE1);
    m_recentFiles->UseMenu(m_recentMenu);
    auto store = OpenSettingsStore();
    store->SetPath(kRecentFilesGroup);
    m_recentFiles->Load(*store);
    // "&1 week.tvl": the folder would make the menu as wide as the path.
    // Set after Load, which labels the items with whole paths, so that the
    // change of style labels them again.
    m_recentFiles->SetMenuPathStyle(wxFH_PATH_SHOW_NEVER);
    m_fileMenu->Enable(m_recentItemId, m_recentFiles->GetCount() > 0);
}

void MainFrame::AddRecentFile(const wxString& path)
{
    m_recentFiles->AddFileToHistory(path);
    SaveRecentFiles();
}

void MainFrame::DropRecentFile(const wxString& path)
{
    for (size_t i = 0; i < m_recentFiles->GetCount(); ++i) {
        if (m_recentFiles->GetHistoryFile(i) == path) {
            m_recentFiles->RemoveFileFromHistory(i);
            break;
        }
    }
    SaveRecentFiles();
}

void MainFrame::SaveRecentFiles()
{
    // Written at once, so a second window or a crash keeps the list.
    auto store = OpenSettingsStore();
    store->SetPath(kRecentFilesGroup);
    m_recentFiles->Save(*store);
    m_fileMenu->Enable(m_recentItemId, m_recentFiles->GetCount() > 0);
}
