// Every window readable at the desktop's text size: the test command runs
// these tests at several text scales (GDK_DPI_SCALE) and at a screen scale of
// 2 (GDK_SCALE), under a window manager; the design sizes are checked on a
// display without one.
#include <functional>
#include <string>
#include <vector>

#include <gtk/gtk.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include "app/about_dlg.h"
#include "editor/interval.h"
#include "editor/trigger_dialog.h"
#include "editor/trigger_rtc.h"
#include "editor/value_text.h"
#include "programmer/screen_programmer_dialog.h"
#include "tests/support/gui_test.h"
#include "timevalue/time_interval.h"
#include "week/week_overview_dialog.h"

namespace {

using WindowCheck = std::function<void(wxTopLevelWindow&)>;

// Shows the modal dialog that `command` opens, runs the check on it and
// cancels it.
template <class Dialog>
void CheckDialogOf(const std::function<void()>& command, const WindowCheck& check)
{
    bool opened = false;
    wxTEST_DIALOG(command(), ExpectDialog<Dialog>([&](Dialog& dialog) {
                      opened = true;
                      dialog.Show();
                      check(dialog);
                      return wxID_CANCEL;
                  }));
    EXPECT_TRUE(opened);
}

// A program of one trigger whose interval was just added: "OFF", "00:00:00".
void ComposeNewInterval(MainFrameUnderTest* frame)
{
    frame->Compose({{6 * 3'600'000, 0xFE, {}}});
    Click(frame->m_triggers.front()->m_addIntervalButton);
    Yield();
}

// How wide GTK needs a button to show its label whole, in the font and
// style it has now.
int WidthGtkNeeds(wxWindow* button)
{
    auto* widget = static_cast<GtkWidget*>(button->GetHandle());
    GtkWidget* label = gtk_bin_get_child(GTK_BIN(widget));
    int minimum = 0, natural = 0;
    gtk_widget_get_preferred_width(label, &minimum, &natural);
    GtkStyleContext* style = gtk_widget_get_style_context(widget);
    GtkBorder padding{}, border{};
    gtk_style_context_get_padding(style, gtk_style_context_get_state(style), &padding);
    gtk_style_context_get_border(style, gtk_style_context_get_state(style), &border);
    return natural + padding.left + padding.right + border.left + border.right;
}

// Lets the window manager place and decorate the window and the controls
// take their final sizes: waits until the window is on the screen and its
// size has stayed the same for a while.
void Settle(wxTopLevelWindow& window)
{
    ASSERT_TRUE(WaitFor([&window] { return window.IsShownOnScreen(); }));
    wxSize last = window.GetSize();
    auto since = std::chrono::steady_clock::now();
    WaitFor([&] {
        if (window.GetSize() != last || window.GetMinSize().x > last.x ||
            window.GetMinSize().y > last.y) {
            last = window.GetSize();
            since = std::chrono::steady_clock::now();
        }
        return std::chrono::steady_clock::now() - since > std::chrono::milliseconds(600);
    });
}

std::string Describe(const wxWindow* window)
{
    std::string text = wxString(window->GetClassInfo()->GetClassName()).utf8_str().data();
    const wxString label = window->GetLabel();
    if (!label.empty())
        text += " \"" + std::string(label.utf8_str().data()) + "\"";
    return text;
}

// The area a window's children are laid out in: the client area, or for a
// scrolled window its whole scrollable area.
wxRect ChildArea(const wxWindow* window)
{
    if (const auto* scrolled = dynamic_cast<const wxScrolledWindow*>(window))
        return wxRect(scrolled->GetVirtualSize());
    return wxRect(window->GetClientSize());
}

wxRect RectInParent(const wxWindow* child)
{
    wxRect rect = child->GetRect();
    if (const auto* scrolled = dynamic_cast<const wxScrolledWindow*>(child->GetParent()))
        rect.SetPosition(scrolled->CalcUnscrolledPosition(rect.GetPosition()));
    return rect;
}

// Each shown control lies wholly inside its parent's area and is at least
// its best size, and no two controls of one parent overlap.
void ExpectControlsWhole(const wxWindow* parent)
{
    const wxRect area = ChildArea(parent);
    std::vector<const wxWindow*> shown;
    for (const wxWindow* child : parent->GetChildren())
        if (!child->IsTopLevel() && child->IsShown())
            shown.push_back(child);
    for (size_t i = 0; i < shown.size(); ++i) {
        const wxWindow* child = shown[i];
        const wxRect rect = RectInParent(child);
        EXPECT_TRUE(area.Contains(rect))
            << Describe(child) << " at " << rect.x << "," << rect.y << " " << rect.width << "x"
            << rect.height << " outside " << Describe(parent) << "'s " << area.width << "x"
            << area.height;
        // A scrolled window's best size is its contents and both scroll
        // bars; it is checked for sideways scrolling instead. A text's best
        // size is not what it needs: on GTK it grows once the text is on the
        // screen (from 27 to 39 pixels high at the default text size, where
        // 27 show the characters whole); texts are checked by what they show.
        const bool checkedOtherwise = dynamic_cast<const wxScrolledWindow*>(child) != nullptr ||
                                      dynamic_cast<const wxTextCtrl*>(child) != nullptr;
        const wxSize best = checkedOtherwise ? wxSize() : child->GetBestSize();
        EXPECT_GE(rect.width, best.x) << Describe(child) << " narrower than its best size";
        EXPECT_GE(rect.height, best.y) << Describe(child) << " lower than its best size";
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(rect.Intersects(RectInParent(shown[j])))
                << Describe(child) << " overlaps " << Describe(shown[j]);
        ExpectControlsWhole(child);
    }
}

// Nothing in a scrolled window is hidden to the side: only up and down may a
// user have to scroll.
void ExpectNoSidewaysScrolling(const wxWindow* window)
{
    if (const auto* scrolled = dynamic_cast<const wxScrolledWindow*>(window)) {
        EXPECT_LE(scrolled->GetVirtualSize().x, scrolled->GetClientSize().x)
            << "the trigger column scrolls sideways";
    }
    for (const wxWindow* child : window->GetChildren())
        ExpectNoSidewaysScrolling(child);
}

// The text shows `value` whole: with the cursor after its last character the
// control has not scrolled it, and the characters fit inside its border.
void ExpectShowsWhole(wxTextCtrl* text, const wxString& value)
{
    constexpr int kBorders = 2;
    EXPECT_GE(text->GetSize().y, text->GetCharHeight() + kBorders)
        << "characters cut off at the top and bottom of a text";
    text->ChangeValue(value);
    text->SetInsertionPointEnd();
    Yield();
    gint scrolled = -1;
    g_object_get(G_OBJECT(text->GetHandle()), "scroll-offset", &scrolled, nullptr);
    EXPECT_EQ(scrolled, 0) << "\"" << value << "\" scrolled in a text " << text->GetSize().x
                           << " wide";
}

void ExpectValueTextsWhole(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren()) {
        if (auto* trigger = dynamic_cast<TriggerRTC*>(child))
            ExpectShowsWhole(trigger->m_timeText, kLongestStartTimeText);
        if (auto* interval = dynamic_cast<Interval*>(child))
            ExpectShowsWhole(interval->m_durationText, kLongestLengthText);
        ExpectValueTextsWhole(child);
    }
}

void ExpectReadable(wxTopLevelWindow& window)
{
    Settle(window);
    const wxSize client = window.GetClientSize();
    const wxSize needed = window.GetSizer()->GetMinSize();
    EXPECT_GE(client.x, needed.x) << "client area narrower than the controls need";
    EXPECT_GE(client.y, needed.y) << "client area lower than the controls need";
    ExpectControlsWhole(&window);
    ExpectNoSidewaysScrolling(&window);
    ExpectValueTextsWhole(&window);
}

// One row per top-level window: how to open it from a main window, and check
// it while it is open.
struct WindowCase {
    const char* name;
    std::function<void(MainFrameUnderTest*, const WindowCheck&)> open;
};

std::ostream& operator<<(std::ostream& out, const WindowCase& c)
{
    return out << c.name;
}

const WindowCase kWindows[] = {
    {"EmptyMainWindow",
     [](MainFrameUnderTest* frame, const WindowCheck& check) {
         // The first-use hint, its lines as drawn, and its button.
         check(*frame);
         auto* hint = wxWindow::FindWindowByName("emptyColumnHint", frame->m_triggerColumn);
         ASSERT_NE(hint, nullptr);
         EXPECT_TRUE(WaitFor([&] { return hint->GetSize().y >= DrawnTextSize(hint).y; }))
             << "the hint " << hint->GetSize().y << " px high, its lines "
             << DrawnTextSize(hint).y;
         EXPECT_GE(hint->GetSize().x, DrawnTextSize(hint).x);
         EXPECT_NE(wxWindow::FindWindowByName("insertFirstTrigger", frame->m_triggerColumn),
                   nullptr);
     }},
    {"MainWindow",
     [](MainFrameUnderTest* frame, const WindowCheck& check) {
         ComposeNewInterval(frame);
         check(*frame);
     }},
    {"MainWindowWithProblems",
     [](MainFrameUnderTest* frame, const WindowCheck& check) {
         // Marked values, and the line under the gauge: 22 triggers with 21
         // intervals are 137 bytes, 10 over.
         Program program;
         for (uint32_t i = 0; i < 21; ++i)
             program.push_back({i * 60'000, 0xFE, {{true, 60'000}}});
         program[0].intervals[0].durationMs = UINT32_MAX;
         program[1].startMs = UINT32_MAX;
         program.push_back({2 * 3'600'000, 0xFE, {}});
         frame->Compose(program);
         ASSERT_TRUE(frame->m_memoryOverLabel->IsShown());
         check(*frame);
     }},
    {"MainWindowOnAndOff",
     [](MainFrameUnderTest* frame, const WindowCheck& check) {
         // Each state button switched once: "ON" shown where "OFF" was and
         // the other way round, without the row being made anew.
         frame->Compose({{6 * 3'600'000, 0xFE, {{true, 90'000}, {false, 90'000}}}});
         const std::vector<Interval*>& rows = frame->m_triggers.front()->m_intervals;
         Click(rows[0]->m_stateButton);
         Click(rows[1]->m_stateButton);
         Yield();
         ASSERT_EQ(rows[0]->m_stateButton->GetLabel(), "OFF");
         ASSERT_EQ(rows[1]->m_stateButton->GetLabel(), "ON");
         check(*frame);
         // The lengths stand in one column whatever the states, once GTK has
         // laid out the new labels (at its next frame, later on a busy
         // machine than the yields above).
         const auto width = [&rows](size_t row) { return rows[row]->m_stateButton->GetSize().x; };
         WaitFor([&width] { return width(0) == width(1); });
         EXPECT_EQ(width(0), width(1));
         // And each as wide as GTK needs for its label in the font it shows:
         // the label, the padding and the border.
         for (size_t row = 0; row < rows.size(); ++row) {
             const int needs = WidthGtkNeeds(rows[row]->m_stateButton);
             EXPECT_TRUE(WaitFor([&] { return width(row) >= needs; }))
                 << rows[row]->m_stateButton->GetLabel() << " " << width(row) << " px wide, needs "
                 << needs;
         }
     }},
    {"InsertTrigger",
     [](MainFrameUnderTest* frame, const WindowCheck& check) {
         CheckDialogOf<TriggerDialog>([frame] { frame->SelectMenu(&MainFrame::OnInsertClockTrigger); },
                                      check);
     }},
    {"ScreenProgrammer",
     [](MainFrameUnderTest* frame, const WindowCheck& check) {
         frame->Compose({{6 * 3'600'000, 0xFE, {{true, 90'000}}}});
         CheckDialogOf<ScreenProgrammerDialog>([frame] { Click(frame->m_programButton); },
                                               check);
     }},
    {"About",
     [](MainFrameUnderTest* frame, const WindowCheck& check) {
         CheckDialogOf<AboutDlg>([frame] { frame->SelectMenu(&MainFrame::OnAbout); }, check);
     }},
    {"WeekOverview",
     [](MainFrameUnderTest* frame, const WindowCheck& check) {
         frame->Compose({{6 * 3'600'000, 0x7C, {{true, 90 * 60'000}}}});
         CheckDialogOf<WeekOverviewDialog>(
             [frame] { frame->SelectMenu(&MainFrame::OnWeekOverview); }, check);
     }},
};

class WindowLayoutTest : public MainFrameTest, public testing::WithParamInterface<WindowCase> {};

}  // namespace

TEST_P(WindowLayoutTest, EveryControlIsWholeAndEveryValueReadable)
{
    GetParam().open(frame, ExpectReadable);
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowLayoutTest, testing::ValuesIn(kWindows),
                         [](const testing::TestParamInfo<WindowCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(LongestValueTexts, LengthIsTheLongestTheEditorWrites)
{
    Time_Interval longest;
    longest.Set(UINT32_MAX);
    EXPECT_EQ(longest.Format(), kLongestLengthText);
}

// Without a window manager and at the default text size the windows keep
// the sizes of the design, each dimension where the controls fit in it.
class DesignSizeTest : public MainFrameTest {
protected:
    void SetUp() override
    {
        if (WindowManagerRunning())
            GTEST_SKIP() << "needs a display without a window manager";
        MainFrameTest::SetUp();
    }
};

TEST_F(DesignSizeTest, MainWindowOpensAt315By450)
{
    Settle(*frame);
    EXPECT_EQ(frame->GetSize(), wxSize(315, 450));
}

TEST_F(DesignSizeTest, InsertTriggerKeeps225By135WhereItsControlsFit)
{
    wxSize size, needed;
    CheckDialogOf<TriggerDialog>([this] { frame->SelectMenu(&MainFrame::OnInsertClockTrigger); },
                                 [&](wxTopLevelWindow& dialog) {
                                     Settle(dialog);
                                     size = dialog.GetSize();
                                     needed = dialog.GetSizer()->GetMinSize();
                                 });
    EXPECT_EQ(size.x, std::max(225, needed.x));
    EXPECT_EQ(size.y, std::max(135, needed.y));
    // At the default text size only the width needs more than the design:
    // the time text holds "12:59:59 pm".
    EXPECT_EQ(size.y, 135);
}

// The Screen Programmer opens at the toolkit's size for a dialog, 400 x 250
// on this screen, in each dimension where its controls fit, with what to do
// above Start: its longest status on one line takes more width; at larger
// text sizes it grows to its controls (see
// EveryControlIsWholeAndEveryValueReadable).
TEST_F(DesignSizeTest, ScreenProgrammerOpensAtTheToolkitsDialogSizeWithWhatToDo)
{
    frame->Compose({{6 * 3'600'000, 0xFE, {{true, 90'000}}}});
    wxSize size, needed;
    wxString howTo;
    CheckDialogOf<ScreenProgrammerDialog>([this] { Click(frame->m_programButton); },
                                          [&](wxTopLevelWindow& dialog) {
                                              Settle(dialog);
                                              size = dialog.GetSize();
                                              needed = dialog.GetSizer()->GetMinSize();
                                              for (wxWindow* child : dialog.GetChildren())
                                                  if (auto* text = dynamic_cast<wxStaticText*>(child))
                                                      if (text->GetLabel().StartsWith("Hold"))
                                                          howTo = text->GetLabel();
                                          });
    EXPECT_EQ(size.x, std::max(400, needed.x));
    EXPECT_EQ(size.y, std::max(250, needed.y));
    // At the default text size only the width needs more than the design.
    EXPECT_EQ(size.y, 250);
    howTo.Replace("\n", " ");
    EXPECT_EQ(howTo, "Hold the timer's light sensor flat against the panel and press Start. "
                     "Turn the screen brightness up.");
}

namespace {

// The smallest window that holds the controls inside the decorations the
// window has.
wxSize NeededWindowSize(const wxTopLevelWindow& window)
{
    return window.GetSizer()->GetMinSize() + window.GetSize() - window.GetClientSize();
}

// A program shown in the main window, and how that changes the room its
// controls need: +1 more, -1 less, 0 the same.
struct ControlsChange {
    const char* name;
    Program program;
    int wider;
    int taller;
};

// 22 triggers with 21 intervals: 137 bytes, so a line under the gauge says
// how many are over.
Program OverTheDeviceMemory()
{
    Program program;
    for (uint32_t i = 0; i < 21; ++i)
        program.push_back({i * 60'000, 0xFE, {{true, 60'000}}});
    program.push_back({2 * 3'600'000, 0xFE, {}});
    return program;
}

}  // namespace

// Each program's panels and memory line change what the main window's
// controls need, and the window's minimum follows at once: no event is
// handled between the change and its check, so a window that measured its
// controls only when idle, or at its next size event, fails here.
TEST_F(MainFrameTest, MinimumFollowsTheControlsAtOnce)
{
    const ControlsChange changes[] = {
        // The column keeps room for the panels beside its scroll bar.
        {"first trigger", {{6 * 3'600'000, 0xFE, {{true, 90'000}}}}, +1, 0},
        {"memory line shown", OverTheDeviceMemory(), 0, +1},
        {"memory line hidden", {{6 * 3'600'000, 0xFE, {{true, 90'000}}}}, 0, -1},
        {"last trigger gone", {}, -1, 0},
    };
    for (const ControlsChange& change : changes) {
        const wxSize before = NeededWindowSize(*frame);
        frame->Compose(change.program);
        const wxSize needed = NeededWindowSize(*frame);
        // Each change is one the window has to follow.
        const auto direction = [](int after, int was) { return (after > was) - (after < was); };
        ASSERT_EQ(direction(needed.x, before.x), change.wider) << change.name;
        ASSERT_EQ(direction(needed.y, before.y), change.taller) << change.name;
        EXPECT_EQ(frame->GetMinSize().x, needed.x) << change.name;
        EXPECT_EQ(frame->GetMinSize().y, needed.y) << change.name;
        EXPECT_GE(frame->GetSize().x, needed.x) << change.name;
        EXPECT_GE(frame->GetSize().y, needed.y) << change.name;
    }
}
