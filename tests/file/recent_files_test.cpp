// File > Open Recent: the last four programs opened or saved, newest first,
// kept across a restart; choosing one is Open with that file.
#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include <sys/stat.h>

#include <gtk/gtk.h>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/menu.h>
#include <wx/toplevel.h>

#include "editor/interval.h"
#include "editor/trigger_rtc.h"
#include "file/path_prompt.h"
#include "file/safe_file_write.h"
#include "file/program_file_writer.h"
#include "tests/support/gui_test.h"

namespace {

// Drives the editor's window through its menus with real program files, then checks the Open
// Recent labels and the program and file name the window holds. Where a command would ask for a
// path, the replaced prompt answers from the `answers` queue: Open fills it before picking the
// menu item, while ChooseRecent queues nothing because the entry already names its file. Restart
// swaps the window for a new one, so what the list shows afterwards was read back from the store.
// ProgramAt varies only the start hour, which tells the tests which file was loaded.
Program ProgramAt(uint32_t hour)
{
    // Start in milliseconds, days, then one ON interval of a minute: hour 2 starts at 7,200,000.
    // The product is 32 bits wide, so hours up to 1193 fit.
    return {{hour * 3'600'000, 0xFE, {{true, 60'000}}}};
}

class RecentFilesTest : public MainFrameTest, protected PathDialogStandIn {
protected:
    // Writes a program file in the scratch folder; returns its path.
    std::string WriteProgram(const std::string& name, const Program& program)
    {
        const std::string path = ScratchPath(name);
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // the editor opens it.
        std::ofstream(path, std::ios::binary) << FormatProgramFile(program);
        return path;
    }

    void Open(const std::string& path)
    {
        answers = {path};
        frame->SelectMenu(&MainFrame::OnOpen);
    }

    std::vector<wxString> RecentLabels() const
    {
        std::vector<wxString> labels;
        const wxMenu* recent = frame->m_fileMenu->FindItemByPosition(2)->GetSubMenu();
        for (const wxMenuItem* item : recent->GetMenuItems())
            labels.push_back(item->GetItemLabel());
        return labels;
    }

    bool RecentEnabled() const
    {
        return frame->m_fileMenu->FindItemByPosition(2)->IsEnabled();
    }

    // Chooses the n-th entry (from 1) of File > Open Recent.
    void ChooseRecent(int n)
    {
        // The ids are consecutive, so n = 2 gives wxID_FILE2. The event is processed before the
        // call returns, so a dialog it raises appears inside ChooseRecent.
        wxCommandEvent event(wxEVT_MENU, wxID_FILE1 + n - 1);
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
    }

    void Restart()
    {
        // Forced, so the close cannot be vetoed. The window is destroyed later from the event
        // loop, hence the wait before a new one is made; pointers taken from the old frame are
        // dead after this.
        frame->Close(true);
        ASSERT_TRUE(WaitFor([] { return wxTopLevelWindows.empty(); }));
        frame = new MainFrameUnderTest();
        frame->Show();
    }
};

}  // namespace

TEST_F(RecentFilesTest, ListsTheLastFourOpenedOrSavedNewestFirst)
{
    EXPECT_TRUE(RecentLabels().empty());
    EXPECT_FALSE(RecentEnabled());

    Open(WriteProgram("monday.tvl", ProgramAt(1)));
    Open(WriteProgram("tuesday.tvl", ProgramAt(2)));
    frame->Compose(ProgramAt(3));
    answers = {ScratchPath("saved as.tvl")};
    frame->SelectMenu(&MainFrame::OnSaveAs);
    Open(WriteProgram("thursday.tvl", ProgramAt(4)));
    EXPECT_TRUE(RecentEnabled());
    EXPECT_EQ(RecentLabels(), (std::vector<wxString>{"&1 thursday.tvl", "&2 saved as.tvl",
                                                     "&3 tuesday.tvl", "&4 monday.tvl"}));

    // A fifth pushes out the oldest; one opened again moves to the top.
    Open(WriteProgram("friday.tvl", ProgramAt(5)));
    Open(ScratchPath("tuesday.tvl"));
    EXPECT_EQ(RecentLabels(), (std::vector<wxString>{"&1 tuesday.tvl", "&2 friday.tvl",
                                                     "&3 thursday.tvl", "&4 saved as.tvl"}));
}

// Two programs of one name from different folders show as many of their
// last folders as tell them apart; a name of its own shows no folder.
TEST_F(RecentFilesTest, FilesOfOneNameShowTheirFolders)
{
    for (const char* folder : {"kitchen", "garage", "x", "x/kitchen"})
        std::filesystem::create_directory(ScratchPath(folder));
    Open(WriteProgram("kitchen/week.tvl", ProgramAt(1)));
    Open(WriteProgram("garage/week.tvl", ProgramAt(2)));
    Open(WriteProgram("monday.tvl", ProgramAt(3)));
    EXPECT_EQ(RecentLabels(), (std::vector<wxString>{"&1 monday.tvl", "&2 week.tvl (garage)",
                                                     "&3 week.tvl (kitchen)"}));

    // Beside x/kitchen, the first kitchen is told by the folder above it.
    const wxString scratch = std::filesystem::path(ScratchDir()).filename().string();
    Open(WriteProgram("x/kitchen/week.tvl", ProgramAt(4)));
    const std::vector<wxString> four = {"&1 week.tvl (x/kitchen)", "&2 monday.tvl",
                                        "&3 week.tvl (garage)",
                                        "&4 week.tvl (" + scratch + "/kitchen)"};
    EXPECT_EQ(RecentLabels(), four);
    Restart();
    EXPECT_EQ(RecentLabels(), four);

    // Once a file leaves the list, the others show what still tells them apart.
    std::filesystem::remove(ScratchPath("x/kitchen/week.tvl"));
    wxTEST_DIALOG(ChooseRecent(1),
                  ExpectMessage("Unable to open file. Please verify the path and file type are valid.",
                                "Tavlin - Open error", wxICON_HAND));
    EXPECT_EQ(RecentLabels(), (std::vector<wxString>{"&1 monday.tvl", "&2 week.tvl (garage)",
                                                     "&3 week.tvl (kitchen)"}));
    std::filesystem::remove(ScratchPath("garage/week.tvl"));
    wxTEST_DIALOG(ChooseRecent(2),
                  ExpectMessage("Unable to open file. Please verify the path and file type are valid.",
                                "Tavlin - Open error", wxICON_HAND));
    EXPECT_EQ(RecentLabels(), (std::vector<wxString>{"&1 monday.tvl", "&2 week.tvl"}));
}

TEST_F(RecentFilesTest, TheListIsKeptAcrossARestart)
{
    Open(WriteProgram("monday.tvl", ProgramAt(1)));
    Open(WriteProgram("tuesday.tvl", ProgramAt(2)));
    Restart();
    EXPECT_EQ(RecentLabels(), (std::vector<wxString>{"&1 tuesday.tvl", "&2 monday.tvl"}));
    EXPECT_TRUE(RecentEnabled());

    ChooseRecent(2);
    EXPECT_EQ(frame->GetProgram(), ProgramAt(1));
    EXPECT_EQ(frame->m_files->GetFileName(), ScratchPath("monday.tvl"));
}

TEST_F(RecentFilesTest, ChoosingOneIsOpenWithThatFileAfterTheSaveQuestion)
{
    Open(WriteProgram("monday.tvl", ProgramAt(1)));
    Open(WriteProgram("tuesday.tvl", ProgramAt(2)));
    Click(frame->m_triggers.front()->m_intervals.front()->m_stateButton);
    const Program unsaved = frame->GetProgram();

    wxTEST_DIALOG(ChooseRecent(2), ExpectMessage("Would you like to save this program?",
                                                 "Tavlin - Save program?", 0, wxID_CANCEL));
    EXPECT_EQ(frame->GetProgram(), unsaved);
    EXPECT_TRUE(frame->IsModified());

    wxTEST_DIALOG(ChooseRecent(2), ExpectMessage("Would you like to save this program?",
                                                 "Tavlin - Save program?", 0, wxID_NO));
    EXPECT_EQ(frame->GetProgram(), ProgramAt(1));
    EXPECT_FALSE(frame->IsModified());
    EXPECT_EQ(RecentLabels(), (std::vector<wxString>{"&1 monday.tvl", "&2 tuesday.tvl"}));
}

TEST_F(RecentFilesTest, AFileThatNoLongerOpensIsDroppedAfterTheError)
{
    const std::string gone = WriteProgram("gone.tvl", ProgramAt(1));
    Open(gone);
    Open(WriteProgram("kept.tvl", ProgramAt(2)));
    std::filesystem::remove(gone);

    wxTEST_DIALOG(ChooseRecent(2),
                  ExpectMessage("Unable to open file. Please verify the path and file type are valid.",
                                "Tavlin - Open error", wxICON_HAND));
    // The failed open leaves an empty program, not the one from kept.tvl.
    EXPECT_TRUE(frame->GetProgram().empty());
    EXPECT_EQ(RecentLabels(), std::vector<wxString>{"&1 kept.tvl"});
    Restart();
    EXPECT_EQ(RecentLabels(), std::vector<wxString>{"&1 kept.tvl"});
}

// An "&" in a name is shown as it is, not taken for the mnemonic of the
// letter after it, and the entry opens that file.
TEST_F(RecentFilesTest, ANameWithAnAmpersandShowsAsItIs)
{
    const std::string path = WriteProgram("a&b.tvl", ProgramAt(1));
    Open(path);
    Open(WriteProgram("c.tvl", ProgramAt(2)));
    const wxMenu* recent = frame->m_fileMenu->FindItemByPosition(2)->GetSubMenu();
    ASSERT_EQ(recent->GetMenuItemCount(), 2u);
    // The text the menu shows on the screen.
    GtkWidget* item = recent->FindItemByPosition(1)->GetMenuItem();
    ASSERT_TRUE(GTK_IS_BIN(item));
    GtkWidget* label = gtk_bin_get_child(GTK_BIN(item));
    ASSERT_TRUE(GTK_IS_LABEL(label));
    EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(label)), "2 a&b.tvl");

    ChooseRecent(2);
    EXPECT_EQ(frame->m_files->GetFileName(), path);
    EXPECT_EQ(frame->GetProgram(), ProgramAt(1));
}

// Paths are kept as they are written: a "$" in a name is no variable to
// fill in when the list is read back.
TEST_F(RecentFilesTest, APathWithADollarSignIsOpenedAsItIsAfterARestart)
{
    const char* const previousUser = getenv("USER");
    // Copied at once, because setenv may invalidate the pointer; later the pointer only tells
    // unset from empty.
    const std::string user = previousUser ? previousUser : "";
    // Expanded, "$USER-week.tvl" would become "ann-week.tvl", which exists and holds ProgramAt(3),
    // so the mistake would load the wrong program instead of failing to open.
    setenv("USER", "ann", 1);
    std::filesystem::create_directory(ScratchPath("${HOME}"));
    WriteProgram("ann-week.tvl", ProgramAt(3));
    const std::string dollarUser = WriteProgram("$USER-week.tvl", ProgramAt(1));
    const std::string dollarHome = WriteProgram("${HOME}/week.tvl", ProgramAt(2));
    Open(dollarUser);
    Open(dollarHome);
    Restart();
    EXPECT_EQ(RecentLabels(), (std::vector<wxString>{"&1 week.tvl", "&2 $USER-week.tvl"}));

    ChooseRecent(2);
    EXPECT_EQ(frame->m_files->GetFileName(), dollarUser);
    EXPECT_EQ(frame->GetProgram(), ProgramAt(1));
    // The first choice moved $USER-week.tvl to the top, so the other path is now entry 2.
    ChooseRecent(2);
    EXPECT_EQ(frame->m_files->GetFileName(), dollarHome);
    EXPECT_EQ(frame->GetProgram(), ProgramAt(2));
    if (previousUser)
        setenv("USER", user.c_str(), 1);
    else
        unsetenv("USER");
}

// The store lists the paths of the user's programs: a settings folder the
// editor makes is the user's alone, and so is the store, also one that an
// earlier version left readable by others.
TEST_F(RecentFilesTest, TheStoreAndTheFolderMadeForItAreTheUsersAlone)
{
    // Under this mask plain creation gives folders 0755 and files 0644, so the 0700 and 0600
    // expected below need a deliberate restriction.
    const mode_t previousMask = umask(022);
    const std::string folder = ScratchPath("home/.config");
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    Open(WriteProgram("monday.tvl", ProgramAt(1)));
    const std::string store = folder + "/Tavlin Controls.conf";
    struct stat status {};
    ASSERT_EQ(stat(folder.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0700u);
    ASSERT_EQ(stat(ScratchPath("home").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0700u);
    ASSERT_EQ(stat(store.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);

    // Rewriting an existing file in place keeps its mode, so the next Open has to tighten it
    // explicitly.
    ASSERT_EQ(chmod(store.c_str(), 0644), 0);
    Open(WriteProgram("tuesday.tvl", ProgramAt(2)));
    ASSERT_EQ(stat(store.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    umask(previousMask);
}

namespace {

std::string SettingsPath()
{
    return std::string(getenv("XDG_CONFIG_HOME")) + "/Tavlin Controls.conf";
}

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// The settings are replaced as a whole, as a program file is: at every
// moment of a write the old settings file is there, complete, so a kill or
// a power cut never loses them.
TEST_F(RecentFilesTest, TheSettingsFileIsNeverRemovedWhileItIsWritten)
{
    Open(WriteProgram("monday.tvl", ProgramAt(1)));
    const std::string before = FileBytes(SettingsPath());
    ASSERT_NE(before.find("monday.tvl"), std::string::npos) << before;

    std::vector<std::string> seen;
    ReplaceBeforeReplaceHook([&](const std::string& temporary) {
        if (std::filesystem::path(temporary).parent_path() == std::filesystem::path(SettingsPath()).parent_path())
            seen.push_back(FileBytes(SettingsPath()));
    });
    Open(WriteProgram("tuesday.tvl", ProgramAt(2)));
    ReplaceBeforeReplaceHook(nullptr);

    EXPECT_EQ(seen, std::vector<std::string>{before});
    EXPECT_NE(FileBytes(SettingsPath()).find("tuesday.tvl"), std::string::npos);
    struct stat status {};
    ASSERT_EQ(stat(SettingsPath().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

// A settings file no editor writes (50 MB) is not read: it is set aside as
// "Tavlin Controls.conf.bad", the defaults are used, and the settings are
// written anew.
TEST_F(RecentFilesTest, ATooLargeSettingsFileIsSetAsideUnread)
{
    Open(WriteProgram("monday.tvl", ProgramAt(1)));
    frame->Close(true);
    ASSERT_TRUE(WaitFor([] { return wxTopLevelWindows.empty(); }));
    std::filesystem::resize_file(SettingsPath(), 50u << 20);

    const auto start = std::chrono::steady_clock::now();
    frame = new MainFrameUnderTest();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    frame->Show();
    std::cout << "Started beside a 50 MB settings file in " << took.count() << " ms\n";
    EXPECT_TRUE(RecentLabels().empty());
    EXPECT_EQ(std::filesystem::file_size(SettingsPath() + ".bad"), 50u << 20);

    Open(WriteProgram("tuesday.tvl", ProgramAt(2)));
    EXPECT_LT(std::filesystem::file_size(SettingsPath()), 4096u);
    EXPECT_NE(FileBytes(SettingsPath()).find("tuesday.tvl"), std::string::npos);
}
