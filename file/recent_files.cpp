// File > Open Recent, kept in the configuration store.
#include "file/recent_files.h"

#include <vector>

#include <wx/config.h>
#include <wx/filehistory.h>
#include <wx/filename.h>
#include <wx/menu.h>

#include "file/path_bytes.h"
#include "window/settings_store.h"

namespace {

const char kRecentFilesGroup[] = "Recent Files";

// The folder as far as `count` of its last folders go, or the whole folder
// when it has no more.
wxString FolderEnd(const wxFileName& file, size_t count)
{
    const wxArrayString& dirs = file.GetDirs();
    if (count >= dirs.size()) {
        const wxString whole = file.GetPath(wxPATH_GET_VOLUME);
        return whole.empty() ? wxString(wxFileName::GetPathSeparator()) : whole;
    }
    wxString end;
    for (size_t i = dirs.size() - count; i < dirs.size(); ++i) {
        if (!end.empty())
            end += wxFileName::GetPathSeparator();
        end += dirs[i];
    }
    return end;
}

// As few of the file's last folders as tell it from every other file of the
// list with the same name ("kitchen" for kitchen/week.tvl beside
// garage/week.tvl); empty when no other file has its name.
wxString TellingFolder(const wxFileName& file, const std::vector<wxFileName>& files)
{
    std::vector<const wxFileName*> namesakes;
    for (const wxFileName& other : files)
        if (&other != &file && other.GetFullName() == file.GetFullName())
            namesakes.push_back(&other);
    if (namesakes.empty())
        return wxString();
    for (size_t count = 1;; ++count) {
        const wxString end = FolderEnd(file, count);
        bool told = true;
        for (const wxFileName* other : namesakes)
            told = told && FolderEnd(*other, count) != end;
        if (told || count >= file.GetDirs().size())
            return end;
    }
}

}  // namespace

RecentFiles::RecentFiles(wxMenuItem* item)
    : m_item(item), m_history(std::make_unique<wxFileHistory>(kCount, kFirstId))
{
    m_history->UseMenu(m_item->GetSubMenu());
    auto store = OpenSettingsStore();
    store->SetPath(kRecentFilesGroup);
    m_history->Load(*store);
    // "&1 week.tvl": the whole folder would make the menu as wide as the
    // path; ShowLabels adds what tells two files of one name apart. Set
    // after Load, which labels the items with whole paths, so that the
    // change of style labels them again.
    m_history->SetMenuPathStyle(wxFH_PATH_SHOW_NEVER);
    ShowLabels();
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
    ShowLabels();
}

void RecentFiles::ShowLabels()
{
    std::vector<wxFileName> files;
    for (size_t i = 0; i < m_history->GetCount(); ++i)
        files.emplace_back(m_history->GetHistoryFile(i));
    for (size_t i = 0; i < files.size(); ++i) {
        wxMenuItem* entry = m_item->GetSubMenu()->FindItem(kFirstId + static_cast<int>(i));
        if (entry == nullptr)
            continue;
        wxString label = ShownPath(files[i].GetFullName());
        const wxString folder = TellingFolder(files[i], files);
        if (!folder.empty())
            label += " (" + ShownPath(folder) + ")";
        label.Replace("&", "&&");
        entry->SetItemLabel(wxString::Format("&%d %s", static_cast<int>(i + 1), label));
    }
    m_item->Enable(!files.empty());
}
