// The main window: title and modified flag, menus, geometry store, close and
// About.
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <vector>

#include <wx/button.h>
#include <wx/config.h>
#include <wx/gauge.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/testing.h>
#include <wx/toplevel.h>

#include "app/about_dlg.h"
#include "tests/support/gui_test.h"

namespace {

// XDG_CONFIG_HOME must be set when this runs, since a std::string cannot be made from a null
// pointer. The fresh-account test unsets it and therefore builds its own paths.
std::string StoreFilePath()
{
    return std::string(getenv("XDG_CONFIG_HOME")) + "/Tavlin Controls.conf";
}

// Replaces the whole store. A frame has to be created after this call to start from the new text.
void WriteStore(const std::string& text)
{
    std::ofstream(StoreFilePath()) << text;
}

// A missing file gives an empty string, so a search in the result then fails instead of throwing.
std::string ReadStore()
{
    std::ifstream file(StoreFilePath());
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Compares addresses only and never follows the pointer, so it may be asked about a frame that has
// already been deleted. Closing a window defers its deletion, which is why the tests poll this
// through WaitFor.
bool FrameIsAlive(wxWindow* frame)
{
    return std::find(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), frame) !=
           wxTopLevelWindows.end();
}

// Keeps every message the toolkit would show the user in a log box, for as
// long as it lives.
class ShownMessages : public wxLog {
public:
    // The toolkit keeps a bare pointer to its active log target, so the destructor must put the
    // previous one back before this object is gone.
    ShownMessages() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~ShownMessages() override { wxLog::SetActiveTarget(m_previous); }

    std::vector<std::string> messages;

protected:
    void DoLogTextAtLevel(wxLogLevel level, const wxString& message) override
    {
        // Lower levels are more severe: errors, warnings, messages, status and info texts are
        // kept, while debug and trace output is dropped.
        if (level <= wxLOG_Info)
            messages.push_back(message.utf8_string());
    }

private:
    wxLog* m_previous;
};

// Sets an environment variable for as long as it lives.
class ScopedEnvironment {
public:
    // A null value removes the variable for the lifetime of the object, which differs from setting
    // it to an empty string.
    ScopedEnvironment(const char* name, const char* value) : m_name(name)
    {
        // The old value is copied before the change below, because setenv may invalidate the
        // pointer that getenv returned.
        if (const char* previous = getenv(name))
            m_previous = previous;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnvironment()
    {
        // An empty optional means the variable did not exist before, so it is removed again rather
        // than left behind empty.
        if (m_previous)
            setenv(m_name, m_previous->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass string
    // literals.
    const char* m_name;
    std::optional<std::string> m_previous;
};

}  // namespace

TEST_F(MainFrameTest, StartsEmptyAndUnmodified)
{
    EXPECT_EQ(frame->GetTitle(), kPlainTitle);
    EXPECT_FALSE(frame->IsModified());
    EXPECT_TRUE(frame->m_triggers.empty());
    EXPECT_TRUE(frame->m_files->GetFileName().empty());
    EXPECT_EQ(frame->m_memoryGauge->GetRange(), 128);
    EXPECT_EQ(frame->m_memoryGauge->GetValue(), 0);
    EXPECT_EQ(frame->m_memoryLabel->GetLabel(), "Memory Usage");
    EXPECT_EQ(frame->GetSize(), wxSize(315, 450));
}

TEST_F(MainFrameTest, TitleFollowsTheModifiedFlagBothWays)
{
    // A report of an edit that changed nothing sets no "*".
    frame->SetModified(true);
    EXPECT_FALSE(frame->IsModified());
    EXPECT_EQ(frame->GetTitle(), kPlainTitle);
    // Adds a trigger at 3,600,000 ms, or 01:00:00, with one interval of a minute. The program now
    // really differs, so the flag and the title change.
    frame->Compose({{3'600'000, 0xFE, {{true, 60'000}}}});
    EXPECT_TRUE(frame->IsModified());
    EXPECT_EQ(frame->GetTitle(), kModifiedTitle);
    // Reporting a second edit must leave the title as it is, not add another mark.
    frame->SetModified(true);
    EXPECT_EQ(frame->GetTitle(), kModifiedTitle);
    frame->SetModified(false);
    EXPECT_FALSE(frame->IsModified());
    EXPECT_EQ(frame->GetTitle(), kPlainTitle);
}

TEST_F(MainFrameTest, ProgramSitsAtTheLeftAndExitAtTheRight)
{
    const wxRect client = frame->GetClientRect();
    const wxRect program = frame->m_programButton->GetRect();
    const wxRect exit = frame->m_exitButton->GetRect();
    EXPECT_EQ(frame->m_programButton->GetLabel(), "Program");
    EXPECT_EQ(frame->m_exitButton->GetLabel(), "Exit");
    EXPECT_EQ(program.x, 5);
    // GetRight is the last column inside a rectangle, on both sides of this comparison, so the
    // margin is 5 pixels, the same as at the left.
    EXPECT_EQ(exit.GetRight(), client.GetRight() - 5);
    EXPECT_GT(frame->m_triggerColumn->GetSize().y, client.height / 2);
}

TEST_F(MainFrameTest, MenusHaveTheirItemsInOrder)
{
    struct Expected {
        const char* title;
        std::vector<const char*> items;  // "" is a separator; a shortcut follows a tab
    };
    const std::vector<Expected> menus = {
        {"&File",
         {"&New\tCtrl+N", "&Open\tCtrl+O", "Open &Recent", "", "&Save\tCtrl+S",
          "Save &As\tCtrl+Shift+S", "", "&Program Timer...\tCtrl+U", "", "E&xit\tCtrl+Q"}},
        {"&Edit", {"&Undo\tCtrl+Z", "&Redo\tCtrl+Shift+Z", "", "&Duplicate Trigger\tCtrl+D"}},
        {"&Insert", {"&Clock Trigger\tCtrl+T"}},
        {"&View", {"&Week Overview\tCtrl+W"}},
        {"&Help", {"&About\tF1"}},
    };
    wxMenuBar* bar = frame->GetMenuBar();
    // The counts are asserted, not just expected, because the loops below index the expected lists
    // by the positions of the real menus and items.
    ASSERT_EQ(bar->GetMenuCount(), menus.size());
    for (size_t m = 0; m < menus.size(); ++m) {
        EXPECT_EQ(bar->GetMenuLabel(m), menus[m].title);
        const wxMenuItemList& items = bar->GetMenu(m)->GetMenuItems();
        ASSERT_EQ(items.size(), menus[m].items.size()) << menus[m].title;
        size_t i = 0;
        for (const wxMenuItem* item : items) {
            const wxString expected = menus[m].items[i++];
            if (expected.empty()) {
                EXPECT_TRUE(item->IsSeparator());
                continue;
            }
            EXPECT_EQ(item->GetItemLabel(), expected);
            EXPECT_EQ(item->GetKind(), wxITEM_NORMAL);
            // "&New\tCtrl+N" gives "Ctrl+N", while "Open &Recent" has no tab and gives an empty
            // string, meaning that no accelerator may exist.
            const wxString shortcut = expected.AfterFirst('\t');
            if (shortcut.empty()) {
                EXPECT_EQ(item->GetAccel(), nullptr) << expected;
            } else {
                // GetAccel returns a new object that the caller owns, so the pointer is held to be
                // freed.
                std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
                ASSERT_NE(accel, nullptr) << expected;
                EXPECT_EQ(accel->ToString(), shortcut);
            }
        }
    }
    // The File menu's third item lists the recent files.
    EXPECT_NE(bar->GetMenu(0)->FindItemByPosition(2)->GetSubMenu(), nullptr);
}

TEST_F(MainFrameTest, ClosingAnUnmodifiedProgramStoresTheGeometryAndEnds)
{
    frame->SetSize(40, 60, 333, 444);
    Yield();
    // The geometry is read back after the events have run, because the window manager may place
    // the window elsewhere than asked. The store must match what the frame reports.
    const wxPoint position = frame->GetPosition();
    const wxSize size = frame->GetSize();

    // True forces the close, so no handler can veto it.
    frame->Close(true);
    ASSERT_TRUE(WaitFor([this] { return !FrameIsAlive(frame); }));

    // Opened only after the frame is gone, so it reads what the close wrote to disk. The default
    // of -1 makes a missing key fail the comparison.
    wxConfig store("Tavlin Controls", "", "", "", wxCONFIG_USE_LOCAL_FILE);
    store.SetPath("/Programmable Timer");
    EXPECT_EQ(store.ReadLong("Width", -1), size.x);
    EXPECT_EQ(store.ReadLong("Height", -1), size.y);
    EXPECT_EQ(store.ReadLong("PosX", -1), position.x);
    EXPECT_EQ(store.ReadLong("PosY", -1), position.y);
    // Looks at the raw file as well, which pins the file's location and the spelling of the key,
    // not just what wxConfig makes of them.
    EXPECT_NE(ReadStore().find("Width=333"), std::string::npos) << ReadStore();
}

TEST_F(MainFrameTest, ExitButtonAndFileExitCloseTheWindow)
{
    Click(frame->m_exitButton);
    EXPECT_TRUE(WaitFor([this] { return !FrameIsAlive(frame); }));

    // Created with new because a closed frame deletes itself.
    auto* second = new MainFrameUnderTest();
    second->Show();
    second->SelectMenu(&MainFrame::OnExit);
    EXPECT_TRUE(WaitFor([second] { return !FrameIsAlive(second); }));
}

// Stored geometry is applied only as a whole and only where the user can
// reach the window.
struct StoredGeometryCase {
    // Also becomes the suffix of the test's name, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    const char* store;
    bool applied;
};

// Lets a failing case be reported by name instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const StoredGeometryCase& c)
{
    return out << c.name;
}

// Builds on GuiTest rather than MainFrameTest because the store has to be written before the test
// creates its frame.
class StoredGeometryTest : public GuiTest,
                           public testing::WithParamInterface<StoredGeometryCase> {};

TEST_P(StoredGeometryTest, AppliesOnlyACompleteReachableGeometry)
{
    WriteStore(GetParam().store);
    MainFrameUnderTest frame;
    if (GetParam().applied) {
        EXPECT_EQ(frame.GetSize(), wxSize(400, 500));
        EXPECT_EQ(frame.GetPosition(), wxPoint(120, 90));
    } else {
        // A refused store must not leak a part of itself: NoPosY has a usable 400 x 500, yet the
        // default size is expected. The position is left unchecked here.
        EXPECT_EQ(frame.GetSize(), wxSize(315, 450));
    }
    frame.Destroy();
}

// Each refused case spoils one thing in the complete one. BarelyOnScreen puts a 400 pixel wide
// window at -370, which leaves 30 columns in view. WidthBeyondAnyWindow is 2^32 + 400, which would
// pass for a valid 400 if it were cut to 32 bits before the range check.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredGeometryTest,
    testing::Values(
        StoredGeometryCase{"Complete",
                           "[Programmable Timer]\nWidth=400\nHeight=500\nPosX=120\nPosY=90\n", true},
        StoredGeometryCase{"NoPosY", "[Programmable Timer]\nWidth=400\nHeight=500\nPosX=120\n",
                           false},
        StoredGeometryCase{"SizeOnly", "[Programmable Timer]\nWidth=400\nHeight=500\n", false},
        StoredGeometryCase{"OtherGroup", "[Other]\nWidth=400\nHeight=500\nPosX=120\nPosY=90\n",
                           false},
        StoredGeometryCase{"OffScreen",
                           "[Programmable Timer]\nWidth=400\nHeight=500\nPosX=9000\nPosY=9000\n",
                           false},
        StoredGeometryCase{"BarelyOnScreen",
                           "[Programmable Timer]\nWidth=400\nHeight=500\nPosX=-370\nPosY=90\n",
                           false},
        StoredGeometryCase{"ZeroWidth",
                           "[Programmable Timer]\nWidth=0\nHeight=500\nPosX=120\nPosY=90\n", false},
        StoredGeometryCase{"WidthBeyondAnyWindow",
                           "[Programmable Timer]\nWidth=4294967696\nHeight=500\nPosX=120\nPosY=90\n",
                           false},
        StoredGeometryCase{"NegativeHeight",
                           "[Programmable Timer]\nWidth=400\nHeight=-5\nPosX=120\nPosY=90\n",
                           false}),
    [](const testing::TestParamInfo<StoredGeometryCase>& info) { return info.param.name; });

// A fresh account has no settings folder yet; the first Exit makes it.
TEST_F(GuiTest, ExitOnAFreshAccountStoresTheGeometryAndShowsNothing)
{
    struct Account {
        const char* name;
        const char* configHome;  // XDG_CONFIG_HOME, unset when null
        std::string storeFile;
    };
    const std::string fresh = ScratchPath("fresh");
    // Makes this one level only. The first account thus lacks two nested folders and the second
    // lacks .config, which the first does not create.
    std::filesystem::create_directory(fresh);
    const Account accounts[] = {
        {"XDG_CONFIG_HOME not made yet", "fresh/settings/config", fresh + "/settings/config"},
        {"HOME without .config", nullptr, fresh + "/.config"},
    };
    for (const Account& account : accounts) {
        const std::string configHome = account.configHome ? ScratchPath(account.configHome) : "";
        ScopedEnvironment xdg("XDG_CONFIG_HOME", account.configHome ? configHome.c_str() : nullptr);
        // HOME is replaced for both accounts, so neither run depends on the real home folder.
        ScopedEnvironment home("HOME", fresh.c_str());
        // Set up before the frame exists, so that messages from its construction are caught too.
        ShownMessages shown;

        auto* frame = new MainFrameUnderTest();
        frame->Show();
        frame->SetSize(40, 60, 333, 444);
        // A window manager maps a new window through sizes of its own first.
        ASSERT_TRUE(WaitFor([frame] { return frame->GetSize() == wxSize(333, 444); }));
        const wxSize size = frame->GetSize();
        Click(frame->m_exitButton);
        ASSERT_TRUE(WaitFor([frame] { return !FrameIsAlive(frame); }));

        std::ifstream file(account.storeFile + "/Tavlin Controls.conf");
        std::stringstream text;
        text << file.rdbuf();
        // If no file was written the text is empty, and this check fails with the account's name.
        EXPECT_NE(text.str().find("Width=" + std::to_string(size.x)), std::string::npos)
            << account.name << ": " << text.str();
        EXPECT_NE(text.str().find("PosY="), std::string::npos) << account.name;
        EXPECT_EQ(shown.messages, std::vector<std::string>{}) << account.name;
    }
}

// Lines the store cannot read never reach the user; the window starts at its
// default size and the next Exit stores a geometry the next start uses.
TEST_F(GuiTest, AStoreWithGarbageStartsAtTheDefaultSizeAndShowsNothing)
{
    // Width and both positions could be read, but "tall" is no number, so the geometry is
    // incomplete and must be refused as a whole.
    WriteStore("[Programmable Timer]\n"
               "a line without an equals sign\n"
               "Width=400\n"
               "Width=401\n"
               "Height=tall\n"
               "PosX=120\n"
               "PosY=90\n"
               "=\n");
    ShownMessages shown;

    auto* frame = new MainFrameUnderTest();
    EXPECT_EQ(frame->GetSize(), wxSize(315, 450));
    frame->Show();
    frame->SetSize(40, 60, 333, 444);
    // A window manager maps a new window through sizes of its own first.
    ASSERT_TRUE(WaitFor([frame] { return frame->GetSize() == wxSize(333, 444); }));
    const wxSize size = frame->GetSize();
    frame->SelectMenu(&MainFrame::OnExit);
    ASSERT_TRUE(WaitFor([frame] { return !FrameIsAlive(frame); }));

    MainFrameUnderTest next;
    // The first frame stored its geometry over the garbage, so a second start must find 333 x 444
    // there and not the default.
    EXPECT_EQ(next.GetSize(), size) << ReadStore();
    next.Destroy();
    EXPECT_EQ(shown.messages, std::vector<std::string>{});
}

TEST_F(GuiTest, StoredGeometryTooSmallForTheControlsGrowsToThem)
{
    WriteStore("[Programmable Timer]\nWidth=60\nHeight=60\nPosX=120\nPosY=90\n");
    MainFrameUnderTest frame;
    // The stored position shows that the geometry was accepted and then enlarged, not refused in
    // favour of the defaults.
    EXPECT_EQ(frame.GetPosition(), wxPoint(120, 90));
    // The sizer's minimum covers the controls without the window's borders, hence the comparison
    // with the client size.
    const wxSize needed = frame.GetSizer()->GetMinSize();
    EXPECT_GE(frame.GetClientSize().x, needed.x);
    EXPECT_GE(frame.GetClientSize().y, needed.y);
    // Without these two checks, controls that fit into 60 x 60 would let the test pass with no
    // growth at all.
    EXPECT_GT(needed.x, 60);
    EXPECT_GT(needed.y, 60);
    frame.Destroy();
}

TEST_F(MainFrameTest, AboutShowsNameVersionAndWebAddress)
{
    // Filled while the dialog is open and compared after it has closed, when its controls can no
    // longer be read.
    wxString title, text;
    wxTEST_DIALOG(frame->SelectMenu(&MainFrame::OnAbout),
                  ExpectDialog<AboutDlg>([&](AboutDlg& dialog) {
                      title = dialog.GetTitle();
                      // Other kinds of children are skipped. With several labels the last one
                      // would win, so the text is expected to be in a single label.
                      for (wxWindow* child : dialog.GetChildren())
                          if (auto* label = dynamic_cast<wxStaticText*>(child))
                              text = label->GetLabel();
                      return wxID_OK;
                  }));
    EXPECT_EQ(title, "Tavlin - About");
    EXPECT_EQ(text, "Tavlin Programmable Timer\nVersion 2.02\nhttps://tavlin.example/");
}
