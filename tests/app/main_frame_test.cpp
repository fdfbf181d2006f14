// The main window: title and modified flag, menus, geometry store, close and
// About.
#include <fstream>
#include <ostream>
#include <sstream>

#include <wx/button.h>
#include <wx/config.h>
#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/testing.h>
#include <wx/toplevel.h>

#include "app/about_dlg.h"
#include "tests/support/gui_test.h"

namespace {

const char kPlainTitle[] = "Tavlin - Programmer Timer v2";
const char kModifiedTitle[] = "*Tavlin - Programmer Timer v2";

std::string StoreFilePath()
{
    return std::string(getenv("XDG_CONFIG_HOME")) + "/Tavlin Controls.conf";
}

void WriteStore(const std::string& text)
{
    std::ofstream(StoreFilePath()) << text;
}

std::string ReadStore()
{
    std::ifstream file(StoreFilePath());
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

bool FrameIsAlive(wxWindow* frame)
{
    return std::find(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), frame) !=
           wxTopLevelWindows.end();
}

}  // namespace

TEST_F(MainFrameTest, StartsEmptyAndUnmodified)
{
    EXPECT_EQ(frame->GetTitle(), kPlainTitle);
    EXPECT_FALSE(frame->m_modified);
    EXPECT_TRUE(frame->m_triggers.empty());
    EXPECT_TRUE(frame->m_fileName.empty());
    EXPECT_EQ(frame->m_memoryGauge->GetRange(), 128);
    EXPECT_EQ(frame->m_memoryGauge->GetValue(), 0);
    EXPECT_EQ(frame->m_memoryLabel->GetLabel(), "Memory Usage");
    EXPECT_EQ(frame->GetSize(), wxSize(315, 450));
}

TEST_F(MainFrameTest, TitleFollowsTheModifiedFlagBothWays)
{
    frame->SetModified(true);
    EXPECT_TRUE(frame->m_modified);
    EXPECT_EQ(frame->GetTitle(), kModifiedTitle);
    frame->SetModified(true);
    EXPECT_EQ(frame->GetTitle(), kModifiedTitle);
    frame->SetModified(false);
    EXPECT_FALSE(frame->m_modified);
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
    EXPECT_EQ(exit.GetRight(), client.GetRight() - 5);
    EXPECT_GT(frame->m_triggerColumn->GetSize().y, client.height / 2);
}

TEST_F(MainFrameTest, MenusHaveTheirItemsInOrder)
{
    struct Expected {
        const char* title;
        std::vector<const char*> items;  // "" is a separator
    };
    const std::vector<Expected> menus = {
        {"&File", {"&Open", "", "&Save", "Save &As", "", "E&xit"}},
        {"&Insert", {"Clock Trigger"}},
        {"Help", {"&About"}},
    };
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_EQ(bar, frame->m_menuBar);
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
            } else {
                EXPECT_EQ(item->GetItemLabel(), expected);
                EXPECT_EQ(item->GetKind(), wxITEM_NORMAL);
                EXPECT_EQ(item->GetAccel(), nullptr) << expected;
            }
        }
    }
    EXPECT_EQ(frame->m_fileMenu, bar->GetMenu(0));
    EXPECT_EQ(frame->m_insertMenu, bar->GetMenu(1));
    EXPECT_EQ(frame->m_helpMenu, bar->GetMenu(2));
}

TEST_F(MainFrameTest, ClosingAnUnmodifiedProgramStoresTheGeometryAndEnds)
{
    frame->SetSize(40, 60, 333, 444);
    Yield();
    const wxPoint position = frame->GetPosition();
    const wxSize size = frame->GetSize();

    frame->Close(true);
    ASSERT_TRUE(WaitFor([this] { return !FrameIsAlive(frame); }));

    wxConfig store("Tavlin Controls", "", "", "", wxCONFIG_USE_LOCAL_FILE);
    store.SetPath("/Programmable Timer");
    EXPECT_EQ(store.ReadLong("Width", -1), size.x);
    EXPECT_EQ(store.ReadLong("Height", -1), size.y);
    EXPECT_EQ(store.ReadLong("PosX", -1), position.x);
    EXPECT_EQ(store.ReadLong("PosY", -1), position.y);
    EXPECT_NE(ReadStore().find("Width=333"), std::string::npos) << ReadStore();
}

TEST_F(MainFrameTest, ExitButtonAndFileExitCloseTheWindow)
{
    Click(frame->m_exitButton);
    EXPECT_TRUE(WaitFor([this] { return !FrameIsAlive(frame); }));

    auto* second = new MainFrameUnderTest();
    second->Show();
    second->SelectMenu("&File", "E&xit");
    EXPECT_TRUE(WaitFor([second] { return !FrameIsAlive(second); }));
}

// Stored geometry is applied only as a whole and only where the user can
// reach the window.
struct StoredGeometryCase {
    const char* name;
    const char* store;
    bool applied;
};

std::ostream& operator<<(std::ostream& out, const StoredGeometryCase& c)
{
    return out << c.name;
}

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
        EXPECT_EQ(frame.GetSize(), wxSize(315, 450));
    }
    frame.Destroy();
}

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
        StoredGeometryCase{"NegativeHeight",
                           "[Programmable Timer]\nWidth=400\nHeight=-5\nPosX=120\nPosY=90\n",
                           false}),
    [](const testing::TestParamInfo<StoredGeometryCase>& info) { return info.param.name; });

TEST_F(GuiTest, StoredGeometryTooSmallForTheControlsGrowsToThem)
{
    WriteStore("[Programmable Timer]\nWidth=60\nHeight=60\nPosX=120\nPosY=90\n");
    MainFrameUnderTest frame;
    EXPECT_EQ(frame.GetPosition(), wxPoint(120, 90));
    const wxSize needed = frame.GetSizer()->GetMinSize();
    EXPECT_GE(frame.GetClientSize().x, needed.x);
    EXPECT_GE(frame.GetClientSize().y, needed.y);
    EXPECT_GT(needed.x, 60);
    EXPECT_GT(needed.y, 60);
    frame.Destroy();
}

TEST_F(MainFrameTest, AboutShowsNameVersionAndWebAddress)
{
    wxString title, text;
    wxTEST_DIALOG(frame->SelectMenu("Help", "&About"),
                  ExpectDialog<AboutDlg>([&](AboutDlg& dialog) {
                      title = dialog.GetTitle();
                      for (wxWindow* child : dialog.GetChildren())
                          if (auto* label = dynamic_cast<wxStaticText*>(child))
                              text = label->GetLabel();
                      return wxID_OK;
                  }));
    EXPECT_EQ(title, "Tavlin - About");
    EXPECT_EQ(text, "Tavlin Programmable Timer\nVersion 2.02\nhttps://tavlin.example/");
}
