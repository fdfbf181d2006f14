// File > Open Recent: the last programs opened or saved, kept in the
// configuration store beside the window geometry.
#pragma once

#include <cstddef>
#include <memory>

#include <wx/defs.h>
#include <wx/string.h>

class wxFileHistory;
class wxMenuItem;

class RecentFiles {
public:
    static constexpr size_t kCount = 4;
    // The menu ids of the listed files, the newest first.
    static constexpr int kFirstId = wxID_FILE1;
    static constexpr int kLastId = kFirstId + static_cast<int>(kCount) - 1;

    // Lists the stored files in the submenu of `item`, which is greyed
    // while the list is empty.
    explicit RecentFiles(wxMenuItem* item);
    ~RecentFiles();
    RecentFiles(const RecentFiles&) = delete;
    RecentFiles& operator=(const RecentFiles&) = delete;

    // The path behind a menu id; empty for an id that lists no file.
    wxString PathOf(int id) const;
    // Puts the path first, and stores the list.
    void Add(const wxString& path);
    // Takes the path off the list, and stores the list.
    void Drop(const wxString& path);

private:
    void Store();
    // "&2 week.tvl", and beside a file of the same name from another folder
    // "&2 week.tvl (kitchen)"; greys the menu while the list is empty.
    void ShowLabels();

    wxMenuItem* m_item;
    std::unique_ptr<wxFileHistory> m_history;
};
