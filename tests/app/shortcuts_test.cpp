// The menu shortcuts, typed on the keyboard of the X server through the
// toolkit's UI simulator, in a real main window.
#include <deque>
#include <fstream>
#include <functional>
#include <sstream>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include "app/about_dlg.h"
#include "editor/interval.h"
#include "editor/trigger_dialog.h"
#include "editor/trigger_rtc.h"
#include "file/path_prompt.h"
#include "file/program_file_writer.h"
#include "programmer/screen_programmer_dialog.h"
#include "tests/support/file_bytes.h"
#include "tests/support/gui_test.h"
#include "week/week_overview_dialog.h"

namespace {

// Presses real key combinations in a shown main window and checks what the menu commands did to
// the program, its file or the window. The keys travel through the X server, so a command may run
// some time after Type returns; the tests therefore wait for a visible effect before comparing.
// The fixture gives the window the keyboard focus and replaces the file prompt by one that logs
// its message in questions and replies from answers.
const Program kSample = {
    {3'600'000, 0xFE, {{true, 60'000}}},
    {7'200'000, 0x3E, {{false, 30'000}, {true, 90'000}}},
};

class ShortcutsTest : public MainFrameTest, protected PathDialogStandIn {
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        // Keys go to the window that has the keyboard focus of the X server.
        frame->Raise();
        frame->SetFocus();
        MoveFocusTo(frame->m_programButton);
    }

    // Types the key with Ctrl (and Shift) and lets the command run.
    void Type(int key, bool shift = false)
    {
        TypeWith(key, shift ? wxMOD_CONTROL | wxMOD_SHIFT : wxMOD_CONTROL);
    }

    void TypeWith(int key, int modifiers)
    {
        wxUIActionSimulator keyboard;
        keyboard.Char(key, modifiers);
        Yield();
    }

    // Whether the keys typed open a modal dialog of this class; OK closes it.
    template <class Dialog>
    bool Opens(const std::function<void()>& typeKeys)
    {
        bool shown = false;
        wxTEST_DIALOG(
            {
                typeKeys();
                WaitFor([&] { return shown; });
            },
            ExpectDialog<Dialog>([&](Dialog&) {
                shown = true;
                return wxID_OK;
            }));
        return shown;
    }
};

// Looks for the pointer in the toolkit's list without dereferencing it, as the frame may be
// deleted by then.
bool FrameIsAlive(wxWindow* frame)
{
    return std::find(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), frame) !=
           wxTopLevelWindows.end();
}

}  // namespace

TEST_F(ShortcutsTest, CtrlOOpensAFile)
{
    const std::string path = ScratchPath("week.tvl");
    std::ofstream(path, std::ios::binary) << FormatProgramFile(kSample);
    answers = {path};
    Type('O');
    EXPECT_TRUE(WaitFor([this] { return !questions.empty(); }));
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].message, "Please select file to open");
    EXPECT_EQ(frame->GetProgram(), kSample);
}

TEST_F(ShortcutsTest, CtrlSSavesAndCtrlShiftSSavesAs)
{
    frame->Compose(kSample);
    const std::string first = ScratchPath("first.tvl");
    answers = {first};
    Type('S');
    ASSERT_TRUE(WaitFor([this] { return !frame->IsModified(); }));
    EXPECT_EQ(ReadBytes(first), FormatProgramFile(kSample));

    // A second Ctrl+S saves without asking.
    Click(frame->m_triggers.front()->m_intervals.front()->m_stateButton);
    Type('S');
    ASSERT_TRUE(WaitFor([this] { return !frame->IsModified(); }));
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(ReadBytes(first), FormatProgramFile(frame->GetProgram()));

    const std::string second = ScratchPath("second.tvl");
    answers = {second};
    Type('S', true);
    ASSERT_TRUE(WaitFor([this] { return questions.size() == 2; }));
    EXPECT_EQ(questions.back().message, "Please select save file name");
    EXPECT_EQ(ReadBytes(second), FormatProgramFile(frame->GetProgram()));
}

TEST_F(ShortcutsTest, CtrlZUndoesAndCtrlShiftZRedoes)
{
    frame->Compose(kSample);
    frame->SetModified(false);
    Click(frame->m_triggers.front()->m_intervals.front()->m_stateButton);
    const Program switched = frame->GetProgram();
    Type('Z');
    EXPECT_TRUE(WaitFor([this] { return frame->GetProgram() == kSample; }));
    EXPECT_FALSE(frame->IsModified());
    Type('Z', true);
    EXPECT_TRUE(WaitFor([&] { return frame->GetProgram() == switched; }));
    EXPECT_TRUE(frame->IsModified());
}

TEST_F(ShortcutsTest, CtrlTInsertsAClockTrigger)
{
    EXPECT_TRUE(Opens<TriggerDialog>([this] { Type('T'); }));
    EXPECT_EQ(frame->GetProgram(), (Program{{0, 0xFE, {}}}));
}

// The keys that open a dialog of the View and Help menus, and the Alt
// letters that reach Insert > Clock Trigger through the menus.
TEST_F(ShortcutsTest, CtrlWOpensTheWeekOverviewAndF1TheAboutBox)
{
    EXPECT_TRUE(Opens<WeekOverviewDialog>([this] { Type('W'); })) << "Ctrl+W";
    EXPECT_TRUE(Opens<AboutDlg>([this] { TypeWith(WXK_F1, wxMOD_NONE); })) << "F1";
}

// Ctrl+N goes through the save question to an empty program without a
// file, as at start; Cancel keeps the program.
TEST_F(ShortcutsTest, CtrlNAsksThenLeavesAnEmptyProgram)
{
    const std::string path = ScratchPath("week.tvl");
    std::ofstream(path, std::ios::binary) << FormatProgramFile(kSample);
    ASSERT_TRUE(frame->OpenFile(path));
    frame->m_triggers[0]->m_intervals[0]->m_time.Set(120'000);
    frame->SetModified(true);
    const Program changed = frame->GetProgram();
    wxTEST_DIALOG(Type('N'), ExpectMessage("Would you like to save this program?",
                                           "Tavlin - Save program?", 0, wxID_CANCEL));
    EXPECT_EQ(frame->GetProgram(), changed);
    EXPECT_TRUE(frame->IsModified());
    wxTEST_DIALOG(Type('N'), ExpectMessage("Would you like to save this program?",
                                           "Tavlin - Save program?", 0, wxID_NO));
    EXPECT_TRUE(frame->GetProgram().empty());
    EXPECT_FALSE(frame->IsModified());
    EXPECT_EQ(frame->GetTitle(), kPlainTitle);
    EXPECT_TRUE(frame->m_files->GetFileName().empty());
    EXPECT_EQ(ReadBytes(path), FormatProgramFile(kSample));
    // Nothing unsaved: nothing asked.
    Type('N');
    EXPECT_TRUE(frame->GetProgram().empty());
}

// File > Program Timer... on Ctrl+U runs the Program button's command.
TEST_F(ShortcutsTest, CtrlUProgramsTheTimer)
{
    frame->Compose(kSample);
    EXPECT_TRUE(Opens<ScreenProgrammerDialog>([this] { Type('U'); }));
}

TEST_F(ShortcutsTest, AltIThenCInsertsAClockTrigger)
{
    EXPECT_TRUE(Opens<TriggerDialog>([this] {
        TypeWith('I', wxMOD_ALT);
        TypeWith('C', wxMOD_NONE);
    }));
    EXPECT_EQ(frame->GetProgram(), (Program{{0, 0xFE, {}}}));
}

TEST_F(ShortcutsTest, CtrlQGoesThroughTheCloseCheck)
{
    frame->Compose(kSample);
    bool asked = false;
    wxTEST_DIALOG(
        {
            Type('Q');
            WaitFor([&] { return asked; });
        },
        ExpectDialog<wxMessageDialog>([&](wxMessageDialog& box) {
            asked = true;
            EXPECT_EQ(box.GetMessage(), "Would you like to save this program?");
            return wxID_CANCEL;
        }));
    // Lets a close that went ahead in spite of Cancel take effect, so the check below would notice
    // it.
    Yield();
    EXPECT_TRUE(FrameIsAlive(frame));

    // With nothing to save, the same key closes the window without a question.
    frame->SetModified(false);
    Type('Q');
    EXPECT_TRUE(WaitFor([this] { return !FrameIsAlive(frame); }));
}

TEST_F(ShortcutsTest, ShortcutsReachTheMenusFromATimeText)
{
    frame->Compose(kSample);
    frame->SetModified(false);
    // The change is made in another trigger than the one whose text gets the focus, so an undo
    // handled by the text itself could not bring kSample back.
    Click(frame->m_triggers.back()->m_intervals.front()->m_stateButton);
    MoveFocusTo(frame->m_triggers.front()->m_timeText);
    Type('Z');
    EXPECT_TRUE(WaitFor([this] { return frame->GetProgram() == kSample; }));
}

// Just after Open the history is empty, yet a typed time is a change: Undo
// is offered, and Ctrl+Z takes the time in and undoes it.
TEST_F(ShortcutsTest, CtrlZUndoesATypedTimeWithNothingElseToUndo)
{
    const std::string path = ScratchPath("week.tvl");
    std::ofstream(path, std::ios::binary) << FormatProgramFile(kSample);
    ASSERT_TRUE(frame->OpenFile(path));
    auto undoEnabled = [this] { return frame->IsMenuEnabled(&MainFrame::OnUndo); };
    auto redoEnabled = [this] { return frame->IsMenuEnabled(&MainFrame::OnRedo); };
    ASSERT_FALSE(undoEnabled());

    wxTextCtrl* text = frame->m_triggers.front()->m_timeText;
    MoveFocusTo(text);
    ASSERT_EQ(wxWindow::FindFocus(), text);
    text->SelectAll();
    wxUIActionSimulator keyboard;
    keyboard.Text("0:30:00");
    ASSERT_TRUE(WaitFor([&] { return text->GetValue() == "0:30:00"; }));
    EXPECT_TRUE(undoEnabled());

    Type('Z');
    EXPECT_TRUE(WaitFor(redoEnabled));
    EXPECT_EQ(text->GetValue(), "01:00:00");
    EXPECT_EQ(frame->GetProgram(), kSample);
    EXPECT_FALSE(frame->IsModified());
    EXPECT_FALSE(undoEnabled());
}

// The time typed into the text that still has the focus is saved with it.
TEST_F(ShortcutsTest, CtrlSSavesATextStillBeingEdited)
{
    frame->Compose(kSample);
    const std::string path = ScratchPath("week.tvl");
    answers = {path};
    MoveFocusTo(frame->m_triggers.front()->m_timeText);
    frame->m_triggers.front()->m_timeText->ChangeValue("0:30:00");
    Type('S');
    ASSERT_TRUE(WaitFor([this] { return !frame->IsModified(); }));
    Program expected = kSample;
    expected[0].startMs = 1'800'000;
    EXPECT_EQ(ReadBytes(path), FormatProgramFile(expected));
}

// Typed in a length text: the copy is of that text's trigger, with the
// length still being typed.
TEST_F(ShortcutsTest, CtrlDDuplicatesTheTriggerBeingEdited)
{
    frame->Compose(kSample);
    frame->SetModified(false);
    wxTextCtrl* length = frame->m_triggers.back()->m_intervals.back()->m_durationText;
    MoveFocusTo(length);
    length->ChangeValue("2 min");
    Type('D');
    Program expected = kSample;
    expected[1].intervals[1].durationMs = 120'000;
    expected.push_back(expected[1]);
    EXPECT_TRUE(WaitFor([&] { return frame->GetProgram() == expected; }));
    EXPECT_TRUE(frame->IsModified());
}
