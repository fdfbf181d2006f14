// File > Open Recent, kept in the configuration store.
#include "file/recent_files.h"

#include <wx/config.h>
#include <wx/filehistory.h>
#include <wx/menu.h>

#include "window/settings_store.h"

namespace {

const char kRecentFilesGroup[] = "Recent Files";

}  // namespace

RecentFiles::RecentFiles(wxMenuItem* item)
    : m_item(item), m_history(std::make_unique<wxFileHistory>(kCount, kFirstId))
{
    m_history->UseMenu(m_item->GetSubMenu());
    auto store = OpenSettingsStore();
    store->SetPath(kRecentFilesGroup);
    m_history->Load(*store);
    // "&1 week.tvl": the folder would make the menu as wide as the path.
    // Set after Load, which labels the items with whole paths, so that the
    // change of style labels them again.
    m_history->SetMenuPathStyle(wxFH_PATH_SHOW_NEVER);
    m_item->Enable(m_history->GetCount() > 0);
}

RecentFiles::~RecentFiles() = default;

wxString RecentFiles::PathOf(int id) const
{
    const int index = id - kFirstId;
    if (index < 0 || static_cast<size_t>(index) >= m_history->GetCount())
        return wxString();
    return m_history->GetHistoryFile(static_cast<size_t>(index));
}

void RecentFiles::Add(const wxString& path)
{
    m_history->AddFileToHistory(path);
    Store();
}

void RecentFiles::Drop(const wxString& path)
{
    for (size_t i = 0; i < m_history->GetCount(); ++i) {
        if (m_history->GetHistoryFile(i) == path) {
            m_history->RemoveFileFromHistory(i);
            break;
        }
    }
    Store();
}

void RecentFiles::Store()
{
    // Written at once, so a second window or a crash keeps the list.
    auto store = OpenSettingsStore();
    store->SetPath(kRecentFilesGroup);
    m_history->Save(*store);
    m_item->Enable(m_history->GetCount() > 0);
}
