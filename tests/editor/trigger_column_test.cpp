// The trigger column on its own, in a plain frame, with a stand-in for the
// window that holds it: what it shows and what it reports.
#include <string>
#include <vector>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include "editor/interval.h"
#include "editor/trigger_column.h"
#include "editor/trigger_rtc.h"
#include "tests/support/gui_test.h"

namespace {

// Notes every report of the column.
class FakeColumnOwner : public TriggerColumnOwner {
public:
    void SetModified(bool modified) override { reports.push_back(modified ? "*" : "saved"); }
    void FitAroundColumn() override { ++fits; }

    std::vector<std::string> reports;
    int fits = 0;
};

class TriggerColumnTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        frame = new wxFrame(nullptr, wxID_ANY, "column");
        column = new TriggerColumn(frame, owner);
        frame->Show();
    }
    // The frame goes at once. Destroy() would hide it and leave it to the
    // next idle time; the window manager's answer to the hiding, which on a
    // busy machine can come first, makes the toolkit size the hidden frame
    // to its decorations alone and lay the column out in it at 2 x 1
    // pixels, smaller than GTK can make the column's scroll bars (a critical
    // error of GtkScrollbar).
    void TearDown() override
    {
        delete frame;
        GuiTest::TearDown();
    }

    // The triggers' start times, top to bottom.
    std::vector<uint32_t> StartTimes() const
    {
        std::vector<uint32_t> times;
        for (const TriggerRTC* trigger : column->Triggers())
            times.push_back(trigger->m_time.Get());
        return times;
    }

    FakeColumnOwner owner;
    wxFrame* frame = nullptr;
    TriggerColumn* column = nullptr;
};

const Program kThree = {
    {7'200'000, 0x14, {{false, 1'000}}},
    {3'600'000, 0x82, {{true, 90'000}, {false, 5'000}}},
    {5'400'000, 0xFE, {}},
};

}  // namespace

TEST_F(TriggerColumnTest, ShowsAProgramSortedAndGivesItBackWithoutReportingAnEdit)
{
    column->SetProgram(kThree);
    EXPECT_EQ(StartTimes(), (std::vector<uint32_t>{3'600'000, 5'400'000, 7'200'000}));
    EXPECT_EQ(column->GetProgram(), (Program{kThree[1], kThree[2], kThree[0]}));
    // The panels are the column's children, in the sizer in list order.
    const wxSizerItemList& items = column->GetSizer()->GetChildren();
    ASSERT_EQ(items.size(), 3u);
    size_t i = 0;
    for (const wxSizerItem* item : items)
        EXPECT_EQ(item->GetWindow(), column->Triggers()[i++]);
    EXPECT_TRUE(owner.reports.empty());

    // Shown again with fewer triggers and rows, as Undo does.
    column->SetProgram({kThree[0]});
    EXPECT_EQ(column->GetProgram(), (Program{kThree[0]}));
    EXPECT_TRUE(owner.reports.empty());
}

TEST_F(TriggerColumnTest, RemovingATriggerReportsAnEditAndTheLastOneNothingToSave)
{
    column->SetProgram(kThree);
    TriggerRTC* first = column->Triggers()[0];
    column->RemoveTrigger(first);
    EXPECT_EQ(StartTimes(), (std::vector<uint32_t>{5'400'000, 7'200'000}));
    EXPECT_EQ(owner.reports, (std::vector<std::string>{"*"}));
    EXPECT_FALSE(first->IsShown());

    // A panel that is not the column's changes nothing but is reported too.
    column->RemoveTrigger(nullptr);
    EXPECT_EQ(StartTimes(), (std::vector<uint32_t>{5'400'000, 7'200'000}));
    EXPECT_EQ(owner.reports, (std::vector<std::string>{"*", "*"}));

    column->RemoveTrigger(column->Triggers()[0]);
    column->RemoveTrigger(column->Triggers()[0]);
    EXPECT_TRUE(column->Triggers().empty());
    EXPECT_EQ(owner.reports, (std::vector<std::string>{"*", "*", "*", "saved"}));
    EXPECT_GT(owner.fits, 0);
}

// The edits of a panel and of its rows go up through the column.
TEST_F(TriggerColumnTest, EditsInAPanelAndItsRowsReachTheOwner)
{
    column->SetProgram(kThree);
    TriggerRTC* trigger = column->Triggers()[0];
    Click(trigger->m_addIntervalButton);
    ASSERT_EQ(trigger->m_intervals.size(), 3u);
    Click(trigger->m_intervals.back()->m_stateButton);
    EXPECT_TRUE(trigger->m_intervals.back()->m_state);
    Click(trigger->m_intervals.back()->m_deleteButton);
    EXPECT_EQ(trigger->m_intervals.size(), 2u);
    // Add, toggle, and delete, which reports before and after the row goes.
    EXPECT_EQ(owner.reports, (std::vector<std::string>{"*", "*", "*", "*"}));
}

// While the window that holds the column is destroyed, a text's focus loss
// may still read it: the column then reports to no one.
TEST_F(TriggerColumnTest, AColumnWhoseOwnerIsGoingReportsNothing)
{
    column->SetProgram(kThree);
    owner.fits = 0;
    column->LoseOwner();
    column->RemoveTrigger(column->Triggers()[0]);
    column->SortTriggers();
    column->KeepTriggersWhole();
    EXPECT_TRUE(owner.reports.empty());
    EXPECT_EQ(owner.fits, 0);
}
