// The main window as the desktop shows it across runs: a window closed
// maximized starts maximized, and un-maximizes to the place and size it had
// before it was maximized, which are the ones stored (maximizing is the
// window manager's work, so these tests need one); and it names the
// program's icon for its title bar and the task switcher.
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include <gtk/gtk.h>
#include <wx/config.h>
#include <wx/display.h>
#include <wx/toplevel.h>

#include "tests/support/gui_test.h"

namespace {

std::string StoreFilePath()
{
    return std::string(getenv("XDG_CONFIG_HOME")) + "/Tavlin Controls.conf";
}

void WriteStore(const std::string& text)
{
    std::ofstream(StoreFilePath()) << text;
}

// The four keys and Maximized as the store holds them, -1 for a missing one.
std::string StoredGeometry()
{
    wxConfig store("Tavlin Controls", "", "", "", wxCONFIG_USE_LOCAL_FILE);
    store.SetPath("/Programmable Timer");
    std::ostringstream text;
    text << "PosX=" << store.ReadLong("PosX", -1) << " PosY=" << store.ReadLong("PosY", -1)
         << " Width=" << store.ReadLong("Width", -1) << " Height=" << store.ReadLong("Height", -1)
         << " Maximized=" << store.ReadLong("Maximized", -1);
    return text.str();
}

std::string Describe(const wxRect& rect)
{
    std::ostringstream text;
    text << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height;
    return text.str();
}

bool IsAlive(wxWindow* frame)
{
    return std::find(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), frame) !=
           wxTopLevelWindows.end();
}

// A main window started as the editor starts it, shown and given the focus
// by the window manager.
MainFrameUnderTest* StartEditor()
{
    auto* frame = new MainFrameUnderTest();
    frame->Show();
    WaitUntilShown(*frame);
    WaitUntilActive(*frame);
    return frame;
}

void CloseEditor(MainFrameUnderTest* frame)
{
    frame->Close(true);
    ASSERT_TRUE(WaitFor([frame] { return !IsAlive(frame); }));
}

// Maximized as the window manager has it, and as wide as the screen (where
// the toolkit puts a maximized frame's top edge differs by window manager).
bool FillsTheScreen(const wxTopLevelWindow& frame)
{
    return frame.IsMaximized() && frame.GetSize().x >= wxDisplay(0u).GetClientArea().width;
}

const wxRect kStored(120, 90, 400, 500);
const char kStoredText[] = "PosX=120 PosY=90 Width=400 Height=500";

TEST_F(GuiTest, AWindowClosedMaximizedStartsMaximizedAndUnmaximizesToItsStoredGeometry)
{
    if (!WindowManagerRunning())
        GTEST_SKIP() << "maximizing needs a window manager";
    WriteStore("[Programmable Timer]\nWidth=400\nHeight=500\nPosX=120\nPosY=90\n");

    MainFrameUnderTest* frame = StartEditor();
    ASSERT_TRUE(WaitFor([frame] { return frame->GetRect() == kStored; })) << Describe(frame->GetRect());
    frame->Maximize();
    ASSERT_TRUE(WaitFor([frame] { return FillsTheScreen(*frame); })) << Describe(frame->GetRect());
    ASSERT_NO_FATAL_FAILURE(CloseEditor(frame));
    EXPECT_EQ(StoredGeometry(), std::string(kStoredText) + " Maximized=1");

    frame = StartEditor();
    EXPECT_TRUE(WaitFor([frame] { return FillsTheScreen(*frame); })) << Describe(frame->GetRect());
    frame->Maximize(false);
    EXPECT_TRUE(WaitFor([frame] { return !frame->IsMaximized() && frame->GetRect() == kStored; }))
        << Describe(frame->GetRect());
    ASSERT_NO_FATAL_FAILURE(CloseEditor(frame));
    EXPECT_EQ(StoredGeometry(), std::string(kStoredText) + " Maximized=0");

    // Closed un-maximized, it starts un-maximized, where it was.
    frame = StartEditor();
    EXPECT_FALSE(WaitFor([frame] { return frame->IsMaximized(); }, std::chrono::milliseconds(1500)))
        << Describe(frame->GetRect());
    EXPECT_EQ(frame->GetRect(), kStored) << Describe(frame->GetRect());
    ASSERT_NO_FATAL_FAILURE(CloseEditor(frame));
}

// A window moved and resized, then maximized, keeps the geometry it had last
// before the maximize, not the one stored when it started.
TEST_F(GuiTest, AWindowMaximizedAfterAMoveStoresWhereItWasMoved)
{
    if (!WindowManagerRunning())
        GTEST_SKIP() << "maximizing needs a window manager";
    WriteStore("[Programmable Timer]\nWidth=400\nHeight=500\nPosX=120\nPosY=90\n");

    MainFrameUnderTest* frame = StartEditor();
    ASSERT_TRUE(WaitFor([frame] { return frame->GetRect() == kStored; })) << Describe(frame->GetRect());
    const wxRect moved(300, 200, 450, 520);
    frame->SetSize(moved);
    ASSERT_TRUE(WaitFor([&] { return frame->GetRect() == moved; })) << Describe(frame->GetRect());
    frame->Maximize();
    ASSERT_TRUE(WaitFor([frame] { return FillsTheScreen(*frame); })) << Describe(frame->GetRect());
    ASSERT_NO_FATAL_FAILURE(CloseEditor(frame));
    EXPECT_EQ(StoredGeometry(), "PosX=300 PosY=200 Width=450 Height=520 Maximized=1");
}

// The icon theme holds the program's icon under this name once installed
// (packaging/).
TEST_F(MainFrameTest, TheWindowNamesTheProgramsIcon)
{
    const gchar* name = gtk_window_get_icon_name(GTK_WINDOW(frame->GetHandle()));
    EXPECT_STREQ(name, "example.tavlin.Programmer");
}

}  // namespace
