// File > Open, Save and Save As and the save question on close, through the
// real main window, with message boxes intercepted and file paths answered
// in place of the file dialog.
#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include <sys/stat.h>

#include <gtk/gtk.h>
#include <wx/filedlg.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include "editor/trigger_rtc.h"
#include "file/path_bytes.h"
#include "file/path_prompt.h"
#include "file/program_file_writer.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/file_bytes.h"
#include "tests/support/gui_test.h"

namespace {

const char kSaveMessage[] = "Please select save file name";
const char kOpenMessage[] = "Please select file to open";

// The triggers stand in order of time: 3'600'000 ms is 01:00:00, 27'130'999 is 07:32:10.999 and
// 66'600'000 is 18:30:00. Tests compare GetProgram() with this list directly, so the order must
// stay ascending. The three hold two, one and no intervals, which the sums expected of the memory
// gauge count on.
const Program kSample = {
    {3'600'000, 0x3E, {{true, 3'600'000}, {false, 30'000}}},
    {27'130'999, 0x82, {{true, 90'500}}},
    {66'600'000, 0xFE, {}},
};

void WriteBytes(const std::string& path, const std::string& bytes)
{
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // bytes are on disk when the function returns. An existing file is cut to nothing first. The
    // name goes to the system as its plain bytes, which also lets a test make a name that is not
    // UTF-8.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Lists the names directly inside the folder, folders among them, without going deeper. Tests
// compare the whole list, so a temporary file left behind by a save shows up as an extra name.
std::vector<std::string> FilesIn(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    // A directory is walked in no promised order, so the names are sorted before they are compared
    // with a written list. The order is by bytes.
    std::sort(names.begin(), names.end());
    return names;
}

// Each test queues in answers the paths the file dialogs are to return, taken from the front, with
// an empty one standing for Cancel. What each dialog was asked with is recorded in questions, so
// its size tells how many dialogs a command really opened.
class FileCommandsTest : public MainFrameTest, protected PathDialogStandIn {
protected:
};

}  // namespace

TEST_F(FileCommandsTest, FirstSaveAsksForANameLaterSavesDoNot)
{
    frame->Compose(kSample);
    const std::string path = ScratchPath("week.tvl");
    answers = {path};

    frame->SelectMenu(&MainFrame::OnSave);
    // This has to be an ASSERT: without a recorded question the test must stop before questions[0]
    // is read.
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].message, kSaveMessage);
    // The style is compared whole, so an added wxFD_OVERWRITE_PROMPT would fail here. The program
    // puts the replace question itself, once the final name is known.
    EXPECT_EQ(questions[0].style, wxFD_SAVE);
    EXPECT_EQ(ReadBytes(path), FormatProgramFile(kSample));
    EXPECT_EQ(frame->m_files->GetFileName(), path);
    EXPECT_EQ(frame->GetTitle(), kPlainTitle);

    // Unmodified, and then empty: both are written, without a question.
    std::filesystem::remove(path);
    // The file was just removed, so the read below passes only if this Save writes it again,
    // although nothing changed since the last one.
    frame->SelectMenu(&MainFrame::OnSave);
    EXPECT_EQ(ReadBytes(path), FormatProgramFile(kSample));
    frame->ClearTriggers();
    frame->SelectMenu(&MainFrame::OnSave);
    EXPECT_EQ(ReadBytes(path), FormatProgramFile({}));
    EXPECT_EQ(questions.size(), 1u);
    // The list is complete: apart from the config entry, the saves left the program file alone,
    // with no temporary file beside it.
    EXPECT_EQ(FilesIn(ScratchDir()), (std::vector<std::string>{"config", "week.tvl"}));
}

TEST_F(FileCommandsTest, SaveAsAlwaysAsksAndCancelChangesNothing)
{
    frame->Compose({kSample[0]});
    // One answer for each of the three Save As commands below; the empty one cancels the second.
    answers = {ScratchPath("first.tvl"), "", ScratchPath("second.tvl")};
    frame->SelectMenu(&MainFrame::OnSaveAs);
    frame->Compose(kSample);

    frame->SelectMenu(&MainFrame::OnSaveAs);
    // The cancelled dialog must neither mark the program as saved nor make it forget first.tvl,
    // which a later Save would write to.
    EXPECT_EQ(frame->GetTitle(), kModifiedTitle);
    EXPECT_EQ(frame->m_files->GetFileName(), ScratchPath("first.tvl"));

    frame->SelectMenu(&MainFrame::OnSaveAs);
    EXPECT_EQ(frame->m_files->GetFileName(), ScratchPath("second.tvl"));
    // first.tvl still holds the single trigger it was saved with, so the larger program went to
    // the second name alone.
    EXPECT_EQ(ReadBytes(ScratchPath("first.tvl")), FormatProgramFile({kSample[0]}));
    EXPECT_EQ(ReadBytes(ScratchPath("second.tvl")), FormatProgramFile(kSample));
    EXPECT_EQ(frame->GetTitle(), kPlainTitle);
    EXPECT_EQ(questions.size(), 3u);
}

TEST_F(FileCommandsTest, FailedSaveIsReportedAndKeepsTheChosenName)
{
    frame->Compose(kSample);
    WriteBytes(ScratchPath("not-a-folder"), "x");
    // The parent of this path is a plain file, so it cannot be created whatever rights the user
    // running the tests has. A missing write permission would not stop a test run as root.
    const std::string path = ScratchPath("not-a-folder/week.tvl");
    answers = {path};

    wxTEST_DIALOG(frame->SelectMenu(&MainFrame::OnSaveAs),
                  ExpectMessage("Unable to save file. Please verify the path is valid and writable.",
                                "Tavlin - Save error", wxICON_ERROR));
    EXPECT_EQ(frame->GetTitle(), kModifiedTitle);
    EXPECT_EQ(frame->m_files->GetFileName(), path);

    // The next Save tries the same name again, without asking.
    wxTEST_DIALOG(frame->SelectMenu(&MainFrame::OnSave),
                  ExpectMessage("Unable to save file. Please verify the path is valid and writable.",
                                "Tavlin - Save error", wxICON_ERROR));
    // The count is still the one from Save As: the failed name was kept and the second attempt
    // opened no dialog.
    EXPECT_EQ(questions.size(), 1u);
}

TEST_F(FileCommandsTest, FailedSaveLeavesThePreviousFileIntact)
{
    const std::string path = ScratchPath("week.tvl");
    const std::string previous = FormatProgramFile({kSample[0]});
    WriteBytes(path, previous);
    frame->Compose(kSample);
    // Giving the program its file name directly lets Save go ahead without a dialog, so nothing
    // has to be queued in answers.
    frame->m_files->SetFileName(path);
    {
        // The limit lies ten bytes above the size of the old file, and kSample needs two triggers
        // more than that file holds. The write therefore starts and breaks off part way, which is
        // when a save made straight into the target would have destroyed it. The braces end the
        // limit before the checks.
        FileSizeLimit limit(previous.size() + 10);
        wxTEST_DIALOG(frame->SelectMenu(&MainFrame::OnSave),
                      ExpectMessage("Unable to save file. Please verify the path is valid and writable.",
                                    "Tavlin - Save error", wxICON_ERROR));
    }
    EXPECT_EQ(ReadBytes(path), previous);
    // The half-written temporary file must be gone as well, not just the old contents kept.
    EXPECT_EQ(FilesIn(ScratchDir()), (std::vector<std::string>{"config", "week.tvl"}));
    EXPECT_EQ(frame->GetTitle(), kModifiedTitle);
}

// A name typed without extension while the program filter is selected gets
// ".tvl", as the Windows dialog gives it, so that Open's "*.tvl" filter
// shows the file afterwards; with "All files" the name is used as typed.
TEST_F(FileCommandsTest, SaveAddsTheProgramExtensionToANameWithoutOne)
{
    // The dot in the folder's name is the point of the last case: a search for the last dot in the
    // whole path would take ".2/sixth" for an extension and add nothing. The extension has to be
    // looked for in the file name alone.
    std::filesystem::create_directory(ScratchPath("v1.2"));
    struct Case {
        MainFrame::CommandHandler command;
        const char* typed;
        // Index of the filter selected in the dialog: 0 is the program filter, 1 is "All files".
        int filter;
        const char* written;
    };
    // Only the first row can use Save. Once first.tvl is the program's own file, Save would write
    // there without asking, so the other rows go through Save As.
    const Case cases[] = {
        {&MainFrame::OnSave, "first", 0, "first.tvl"},
        {&MainFrame::OnSaveAs, "second", 0, "second.tvl"},
        {&MainFrame::OnSaveAs, "third.tvl", 0, "third.tvl"},
        {&MainFrame::OnSaveAs, "fourth.txt", 0, "fourth.txt"},
        {&MainFrame::OnSaveAs, "fifth", 1, "fifth"},
        {&MainFrame::OnSaveAs, "v1.2/sixth", 0, "v1.2/sixth.tvl"},
    };
    for (const Case& c : cases) {
        frame->Compose(kSample);
        // The fixture's asker returns a path alone, while these cases also need the chosen filter,
        // so it is swapped for one that gives both. The call returns the asker that was in place,
        // which is put back right after the command, before the captured case goes out of scope.
        const ProgramPathAsker fixtures = ReplaceProgramPathAsker(
            [&](wxWindow*, const wxString&, long) { return ChosenPath(ScratchPath(c.typed), c.filter); });
        frame->SelectMenu(c.command);
        ReplaceProgramPathAsker(fixtures);
        EXPECT_EQ(frame->m_files->GetFileName(), ScratchPath(c.written)) << c.typed;
        EXPECT_EQ(ReadBytes(ScratchPath(c.written)), FormatProgramFile(kSample)) << c.typed;
        EXPECT_EQ(frame->GetTitle(), kPlainTitle) << c.typed;
    }
    // The names as typed, such as "first" and "second", must be missing here; otherwise the save
    // would have written or left something under them too.
    EXPECT_EQ(FilesIn(ScratchDir()),
              (std::vector<std::string>{"config", "fifth", "first.tvl", "fourth.txt", "second.tvl",
                                        "third.tvl", "v1.2"}));
    EXPECT_EQ(FilesIn(ScratchPath("v1.2")), std::vector<std::string>{"sixth.tvl"});
}

// The file dialog asks nothing itself: the question is about the file that
// would be replaced, the name with its extension.
TEST_F(FileCommandsTest, SaveAsAsksBeforeReplacingTheFileWithTheExtension)
{
    const char kQuestion[] = "A file named \"week.tvl\" already exists. Do you want to replace it?";
    const char kCaption[] = "Tavlin - Replace file?";
    const std::string path = ScratchPath("week.tvl");
    // The old text is longer than the new file, so if the new bytes were written over it without
    // cutting the rest, its tail would remain and the comparison after Yes would fail.
    const std::string old = "old contents that are longer than the new file by quite a lot........"
                            "...................................................................";
    WriteBytes(path, old);
    frame->Compose({kSample[2]});

    // No keeps the file and the program unsaved.
    answers = {ScratchPath("week")};
    // What was typed is "week", yet the question names week.tvl: the extension is added before the
    // check for an existing file.
    wxTEST_DIALOG(frame->SelectMenu(&MainFrame::OnSaveAs),
                  ExpectMessage(kQuestion, kCaption, wxICON_WARNING, wxID_NO));
    EXPECT_EQ(ReadBytes(path), old);
    // A declined name is not taken over. Had it been, the next Save would go to week.tvl without
    // asking anything.
    EXPECT_EQ(frame->m_files->GetFileName(), "");
    EXPECT_EQ(frame->GetTitle(), kModifiedTitle);

    answers = {path};
    wxTEST_DIALOG(frame->SelectMenu(&MainFrame::OnSaveAs),
                  ExpectMessage(kQuestion, kCaption, wxICON_WARNING, wxID_YES));
    EXPECT_EQ(ReadBytes(path), FormatProgramFile({kSample[2]}));
    EXPECT_EQ(frame->GetTitle(), kPlainTitle);

    // A file of the name as typed is not the one written, and not asked about.
    WriteBytes(ScratchPath("notes"), "kept");
    answers = {ScratchPath("notes")};
    frame->SelectMenu(&MainFrame::OnSaveAs);
    EXPECT_EQ(ReadBytes(ScratchPath("notes")), "kept");
    EXPECT_EQ(ReadBytes(ScratchPath("notes.tvl")), FormatProgramFile({kSample[2]}));
    // Each of the three Save As commands opened the path dialog once. Answering No does not bring
    // it up again.
    EXPECT_EQ(questions.size(), 3u);
}

// The question shown for real, answered with Enter as a user in a hurry
// would: the file is kept, as the safe answer is the one Enter gives.
TEST_F(FileCommandsTest, EnterAtTheReplaceQuestionKeepsTheFile)
{
    const char kCaption[] = "Tavlin - Replace file?";
    const std::string path = ScratchPath("week.tvl");
    WriteBytes(path, "old contents");
    frame->Compose({kSample[2]});
    answers = {path};

    const RealModalLoop real(kCaption);
    wxUIActionSimulator keyboard;
    bool pressed = false;
    const auto shown = std::chrono::steady_clock::now();
    // SelectMenu below does not return until the question is closed, so the key has to come from
    // within the box's own event loop. The timer provides that.
    wxTimer press;
    press.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        GList* windows = gtk_window_list_toplevels();
        for (GList* w = windows; w != nullptr; w = w->next) {
            GtkWindow* window = GTK_WINDOW(w->data);
            // Other windows, the main one among them, are in the list too, and a message box may
            // be there before it is on screen.
            if (!GTK_IS_MESSAGE_DIALOG(window) || !gtk_widget_get_mapped(GTK_WIDGET(window)))
                continue;
            // A simulated key goes to whichever window has the keyboard, so it waits until the box
            // is the active one. The flag keeps it to a single press; a second Enter could land in
            // the main window after the box has closed.
            if (!pressed && gtk_window_is_active(window)) {
                pressed = true;
                keyboard.Char(WXK_RETURN);
            } else if (std::chrono::steady_clock::now() - shown > kWaitTimeout) {
                ADD_FAILURE() << "the question never had the keyboard, or Enter never closed it";
                // Without this answer a box that never closes would hang the whole test run. The
                // failure is already recorded, so answering No cannot make the test pass.
                gtk_dialog_response(GTK_DIALOG(window), GTK_RESPONSE_NO);
            }
        }
        // GTK hands over the list itself but not the windows in it, so the list is freed and the
        // windows are left alone.
        g_list_free(windows);
    });
    press.Start(50);
    frame->SelectMenu(&MainFrame::OnSaveAs);
    press.Stop();
    // Guards against passing for the wrong reason: if the question had not come up at all, no key
    // would have been sent, and an untouched file would prove nothing.
    EXPECT_TRUE(pressed);
    EXPECT_EQ(ReadBytes(path), "old contents");
    EXPECT_EQ(frame->GetTitle(), kModifiedTitle);
}

TEST_F(FileCommandsTest, OpenShowsTheFileSortedWithItsImageLength)
{
    const std::string path = ScratchPath("week.tvl");
    // Out of order on disk; the column sorts it.
    WriteBytes(path, FormatProgramFile({kSample[2], kSample[0], kSample[1]}));
    answers = {path};

    frame->SelectMenu(&MainFrame::OnOpen);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].message, kOpenMessage);
    EXPECT_EQ(questions[0].style, wxFD_OPEN);
    EXPECT_EQ(frame->GetProgram(), kSample);
    EXPECT_EQ(frame->m_files->GetFileName(), path);
    // Seven bytes for the frame, four for each trigger and two for each interval: 7 + 12 + 6 = 25
    // for the three triggers and three intervals of kSample.
    EXPECT_EQ(frame->m_memoryGauge->GetValue(), 7 + 4 * 3 + 2 * 3);
    EXPECT_EQ(frame->GetTitle(), kPlainTitle);
}

TEST_F(FileCommandsTest, OpeningAFileWithoutTriggersShowsTheFrameLength)
{
    const std::string path = ScratchPath("empty.tvl");
    WriteBytes(path, FormatProgramFile({}));
    answers = {path};
    frame->SelectMenu(&MainFrame::OnOpen);
    EXPECT_TRUE(frame->m_triggers.empty());
    // With no triggers the sum comes down to the seven bytes of the frame. This differs from a
    // failed open, which leaves the gauge at 0.
    EXPECT_EQ(frame->m_memoryGauge->GetValue(), 7);
}

TEST_F(FileCommandsTest, UnreadableFilesLeaveAnEmptyProgram)
{
    // The trigger and its interval are well formed and only the line after them is not. The file
    // must be refused as a whole, without keeping the part read before the error.
    WriteBytes(ScratchPath("rejected.tvl"),
               "<TavlinTimer version=\"100\" device=\"20637\">\r\n"
               "\t<Trigger output=\"0\" type=\"rtc\" days=\"254\" ms=\"0\">\r\n"
               "\t\t<Interval state=\"1\" ms=\"1000\"/>\r\n"
               "\t\tgarbage\r\n");
    for (const std::string name : {"missing.tvl", "rejected.tvl"}) {
        frame->Compose(kSample);
        // Compose leaves the program modified. Clearing that keeps the save question away, so the
        // error is the one dialog to expect.
        frame->SetModified(false);
        answers = {ScratchPath(name)};
        wxTEST_DIALOG(frame->SelectMenu(&MainFrame::OnOpen),
                      ExpectMessage("Unable to open file. Please verify the path and file type are valid.",
                                    "Tavlin - Open error", wxICON_HAND));
        EXPECT_TRUE(frame->m_triggers.empty()) << name;
        EXPECT_TRUE(frame->m_files->GetFileName().empty()) << name;
        // Zero, not the 7 of an opened file without triggers: there is no file whose length could
        // be shown.
        EXPECT_EQ(frame->m_memoryGauge->GetValue(), 0) << name;
    }
}

// The way in for a file named on the command line: what File > Open does
// once a file was chosen, and a later Save goes back to that file.
TEST_F(FileCommandsTest, OpeningANamedFileShowsItAndKeepsItsNameForSave)
{
    // The name holds a space and a letter of two bytes in UTF-8, as a command line may well pass
    // it.
    const std::string path = ScratchPath("pr\xC3\xB8ve fil.tvl");
    WriteBytes(path, FormatProgramFile({kSample[1], kSample[0]}));

    EXPECT_TRUE(frame->OpenFile(wxString::FromUTF8(path)));
    EXPECT_EQ(frame->GetProgram(), (Program{kSample[0], kSample[1]}));
    // Two triggers with three intervals between them: 7 + 8 + 6 = 21.
    EXPECT_EQ(frame->m_memoryGauge->GetValue(), 7 + 4 * 2 + 2 * 3);
    EXPECT_EQ(frame->GetTitle(), kPlainTitle);

    frame->Compose(kSample);
    frame->SelectMenu(&MainFrame::OnSave);
    EXPECT_TRUE(questions.empty()) << "Save asked for a name";
    EXPECT_EQ(ReadBytes(path), FormatProgramFile(kSample));
    EXPECT_EQ(frame->GetTitle(), kPlainTitle);
}

TEST_F(FileCommandsTest, ANamedFileThatCannotBeReadLeavesAnEmptyProgram)
{
    frame->Compose(kSample);
    // Starts out true so that the false checked below can come only from the call.
    bool opened = true;
    wxTEST_DIALOG(opened = frame->OpenFile(wxString::FromUTF8(ScratchPath("missing.tvl"))),
                  ExpectMessage("Unable to open file. Please verify the path and file type are valid.",
                                "Tavlin - Open error", wxICON_HAND));
    EXPECT_FALSE(opened);
    EXPECT_TRUE(frame->m_triggers.empty());
    EXPECT_TRUE(frame->m_files->GetFileName().empty());
}

TEST_F(FileCommandsTest, OpenOverUnsavedWorkGivesItUpOnlyForAChosenFile)
{
    const std::string other = ScratchPath("other.tvl");
    WriteBytes(other, FormatProgramFile({kSample[1]}));
    const Program unsaved = {kSample[0]};

    struct Case {
        const char* name;
        int answer;                       // to the save question
        // Taken in the order the dialogs open. After No there is no save dialog, so the first path
        // then goes to the open dialog.
        std::deque<wxString> paths;       // save dialog, then open dialog
        Program expectedProgram;
        bool expectedModified;
    };
    // In the fourth row the cancelled save dialog ends the command, so no path is given for an
    // open dialog. In the last row the save succeeded before the open was cancelled: the program
    // stays, but is no longer modified.
    const std::vector<Case> cases = {
        {"cancel", wxID_CANCEL, {}, unsaved, true},
        {"no, then cancel the open dialog", wxID_NO, {""}, unsaved, true},
        {"no, then a file", wxID_NO, {other}, {kSample[1]}, false},
        {"yes, then cancel the save dialog", wxID_YES, {""}, unsaved, true},
        {"yes, saved, then cancel the open dialog", wxID_YES, {ScratchPath("saved.tvl"), ""},
         unsaved, false},
    };
    for (const Case& c : cases) {
        // A program of no file: Yes asks for a name (one opened before
        // would be saved to its own file).
        frame->m_files->SetFileName(wxString());
        frame->ClearTriggers();
        frame->Compose(unsaved);
        answers = c.paths;
        wxTEST_DIALOG(frame->SelectMenu(&MainFrame::OnOpen),
                      ExpectDialog<wxMessageDialog>([&](wxMessageDialog& box) {
                          EXPECT_EQ(box.GetMessage(), "Would you like to save this program?");
                          EXPECT_EQ(box.GetCaption(), "Tavlin - Save program?");
                          return c.answer;
                      }));
        EXPECT_EQ(frame->GetProgram(), c.expectedProgram) << c.name;
        EXPECT_EQ(frame->IsModified(), c.expectedModified) << c.name;
        // A path left over would mean that a dialog the case counts on was never opened.
        EXPECT_TRUE(answers.empty()) << c.name;
    }
    EXPECT_EQ(ReadBytes(ScratchPath("saved.tvl")), FormatProgramFile(unsaved));
}

// An empty program has nothing to save, so Open asks nothing even where it
// differs from the saved one (here: undone to before the first trigger);
// the opened file is then the saved program, which Undo returns to.
TEST_F(FileCommandsTest, OpenOverAModifiedEmptyProgramAsksNothingAndOpensItUnmodified)
{
    const std::string path = ScratchPath("week.tvl");
    WriteBytes(path, FormatProgramFile(kSample));
    frame->Compose({kSample[2]});
    // The first path answers the Save below, the second the Open.
    answers = {ScratchPath("first.tvl"), path};
    frame->SelectMenu(&MainFrame::OnSave);
    frame->SelectMenu(&MainFrame::OnUndo);
    ASSERT_TRUE(frame->GetProgram().empty());
    // The state the test is about: Undo went back past the save, so the program is empty and yet
    // differs from what is in first.tvl.
    ASSERT_EQ(frame->GetTitle(), kModifiedTitle);

    frame->SelectMenu(&MainFrame::OnOpen);
    EXPECT_EQ(frame->GetProgram(), kSample);
    EXPECT_EQ(frame->GetTitle(), kPlainTitle);
    // An edit followed by Undo shows where the saved point lies now. Had it stayed with first.tvl,
    // going back to the opened program would still show the modified title.
    frame->Compose({kSample[0]});
    EXPECT_EQ(frame->GetTitle(), kModifiedTitle);
    frame->SelectMenu(&MainFrame::OnUndo);
    EXPECT_EQ(frame->GetProgram(), kSample);
    EXPECT_EQ(frame->GetTitle(), kPlainTitle);
    // Nothing to save: the window closes without a question.
    frame->Close(true);
    EXPECT_TRUE(WaitFor([] { return wxTopLevelWindows.empty(); }));
}

TEST_F(FileCommandsTest, ClosingAModifiedProgramAsksToSave)
{
    frame->Compose(kSample);
    frame->m_files->SetFileName(ScratchPath("current.tvl"));

    // Close(true) tells the handler that the close cannot be vetoed, yet Cancel must keep the
    // window all the same.
    wxTEST_DIALOG(frame->Close(true), ExpectMessage("Would you like to save this program?",
                                                    "Tavlin - Save program?", 0, wxID_CANCEL));
    // wxWidgets puts off deleting a top-level window until pending work is handled. Looking at the
    // window list before that would find the frame even if it had been closed.
    Yield();
    ASSERT_NE(std::find(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), frame),
              wxTopLevelWindows.end());
    EXPECT_EQ(frame->GetTitle(), kModifiedTitle);
    // Only a window that closes stores its geometry.
    std::ifstream store(std::string(getenv("XDG_CONFIG_HOME")) + "/Tavlin Controls.conf");
    std::stringstream stored;
    stored << store.rdbuf();
    EXPECT_EQ(stored.str().find("Width="), std::string::npos) << stored.str();

    // Yes saves to the program's own file, as Save does, without a dialog.
    wxTEST_DIALOG(frame->Close(true), ExpectMessage("Would you like to save this program?",
                                                    "Tavlin - Save program?", 0, wxID_YES));
    // The window leaves the list some time after Close returns, so the test waits for it rather
    // than looking once.
    EXPECT_TRUE(WaitFor([&] {
        return std::find(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), frame) ==
               wxTopLevelWindows.end();
    }));
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(ReadBytes(ScratchPath("current.tvl")), FormatProgramFile(kSample));
}

// A program without a file of its own is asked a name after Yes.
TEST_F(FileCommandsTest, ClosingAModifiedProgramWithoutAFileAsksForAName)
{
    frame->Compose(kSample);
    // Cancelling the name after Yes must stop the close too, or the program the user has just
    // asked to save would be lost.
    answers = {""};
    wxTEST_DIALOG(frame->Close(true), ExpectMessage("Would you like to save this program?",
                                                    "Tavlin - Save program?", 0, wxID_YES));
    Yield();
    EXPECT_EQ(frame->GetTitle(), kModifiedTitle);

    const std::string path = ScratchPath("closing.tvl");
    answers = {path};
    wxTEST_DIALOG(frame->Close(true), ExpectMessage("Would you like to save this program?",
                                                    "Tavlin - Save program?", 0, wxID_YES));
    EXPECT_TRUE(WaitFor([&] {
        return std::find(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), frame) ==
               wxTopLevelWindows.end();
    }));
    EXPECT_EQ(ReadBytes(path), FormatProgramFile(kSample));
    ASSERT_EQ(questions.size(), 2u);
    // The cancelled first attempt left no name behind, so the second dialog proposes none.
    EXPECT_EQ(questions[1].proposed, wxString());
}

TEST_F(FileCommandsTest, ClosingWithoutSavingEndsAtOnce)
{
    frame->Compose(kSample);
    // With No, no path dialog and no write follow, and the window goes although the program is
    // modified.
    wxTEST_DIALOG(frame->Close(true), ExpectMessage("Would you like to save this program?",
                                                    "Tavlin - Save program?", 0, wxID_NO));
    EXPECT_TRUE(WaitFor([&] {
        return std::find(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), frame) ==
               wxTopLevelWindows.end();
    }));
}

TEST_F(FileCommandsTest, NamesWithSpacesAndAccentsWork)
{
    const std::string path = ScratchPath("Wochenplan für Küche.tvl");
    frame->Compose(kSample);
    // The literal is UTF-8, and FromUTF8 reads it as such whatever the locale of the test run,
    // where a plain conversion from char might not.
    answers = {wxString::FromUTF8(path)};
    frame->SelectMenu(&MainFrame::OnSaveAs);
    EXPECT_EQ(ReadBytes(path), FormatProgramFile(kSample));

    // An empty program has nothing to save, so the Open below does not start with the save
    // question, and what GetProgram returns afterwards can come only from the file.
    frame->ClearTriggers();
    answers = {wxString::FromUTF8(path)};
    frame->SelectMenu(&MainFrame::OnOpen);
    EXPECT_EQ(frame->GetProgram(), kSample);
}

TEST_F(FileCommandsTest, AProgramSurvivesSaveCloseAndOpen)
{
    frame->Compose(kSample);
    const Program made = frame->GetProgram();
    const std::string path = ScratchPath("kept.tvl");
    answers = {path};
    frame->SelectMenu(&MainFrame::OnSave);
    frame->Close(true);
    // The old window deletes itself after closing. It must be gone before its pointer is
    // overwritten, and the test must not delete it.
    ASSERT_TRUE(WaitFor([&] { return wxTopLevelWindows.empty(); }));

    // A new window starts with no program, no file name and no undo history, so what it shows
    // after Open was read from the disk.
    frame = new MainFrameUnderTest();
    frame->Show();
    answers = {path};
    frame->SelectMenu(&MainFrame::OnOpen);
    EXPECT_EQ(frame->GetProgram(), made);
    EXPECT_FALSE(frame->IsModified());
}

TEST_F(FileCommandsTest, OpeningWhileATextHoldsAnInvalidEditRefusesItThenOpens)
{
    const std::string path = ScratchPath("week.tvl");
    WriteBytes(path, FormatProgramFile({kSample[1]}));
    frame->Compose(kSample);
    frame->SetModified(false);
    TriggerRTC* focused = frame->m_triggers.front();
    MoveFocusTo(focused->m_timeText);
    // ChangeValue sends no text event, so the program has not heard of the bad time until
    // something makes it read the field. Here that is the Open command.
    focused->m_timeText->ChangeValue("not a time");

    // The edit is read as a focus loss would read it: refused, so the
    // program stays unmodified and nothing asks to save it.
    answers = {path};
    wxTEST_DIALOG(frame->SelectMenu(&MainFrame::OnOpen),
                  ExpectMessage("Invalid time", "Tavlin - Invalid time", wxICON_ERROR));
    // Lets focus events still in the queue run, so that a change they cause is seen by the checks
    // below.
    Yield();

    EXPECT_EQ(frame->GetProgram(), Program{kSample[1]});
    EXPECT_FALSE(frame->IsModified());
}

TEST_F(FileCommandsTest, AReadOnlyFileIsNeverReplaced)
{
    const std::string path = ScratchPath("week.tvl");
    const std::string previous = FormatProgramFile({kSample[0]});
    WriteBytes(path, previous);
    // Mode 0444 lets nobody write. Renaming a new file over an old one asks for write permission
    // on the folder, not on the file, so a save that works by renaming has to look at the file's
    // own mode to refuse this.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    frame->Compose(kSample);
    frame->m_files->SetFileName(path);

    wxTEST_DIALOG(frame->SelectMenu(&MainFrame::OnSave),
                  ExpectMessage("Unable to save file. Please verify the path is valid and writable.",
                                "Tavlin - Save error", wxICON_ERROR));
    EXPECT_EQ(ReadBytes(path), previous);
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0444));
    EXPECT_EQ(FilesIn(ScratchDir()), (std::vector<std::string>{"config", "week.tvl"}));
    EXPECT_EQ(frame->GetProgram(), kSample);
    EXPECT_EQ(frame->GetTitle(), kModifiedTitle);
}

TEST_F(FileCommandsTest, SavingThroughALinkKeepsTheLinkAndUpdatesItsFile)
{
    std::filesystem::create_directory(ScratchPath("programs"));
    WriteBytes(ScratchPath("programs/week.tvl"), FormatProgramFile({kSample[0]}));
    // A relative target is resolved from the folder the link is in, so this one leads to
    // programs/week.tvl inside the scratch folder.
    std::filesystem::create_symlink("programs/week.tvl", ScratchPath("week.tvl"));
    answers = {ScratchPath("week.tvl")};
    frame->SelectMenu(&MainFrame::OnOpen);
    frame->ClearTriggers();
    frame->Compose(kSample);

    // The open file is known by the link's path. A save that renamed its new file onto that path
    // would put a plain file in place of the link and leave programs/week.tvl with the old
    // program.
    frame->SelectMenu(&MainFrame::OnSave);
    EXPECT_TRUE(std::filesystem::is_symlink(ScratchPath("week.tvl")));
    EXPECT_EQ(ReadBytes(ScratchPath("programs/week.tvl")), FormatProgramFile(kSample));
    EXPECT_EQ(frame->GetTitle(), kPlainTitle);
}

TEST_F(FileCommandsTest, AFailedSaveAfterYesKeepsTheWindowOpenWithItsProgram)
{
    const std::string readOnly = ScratchPath("read-only.tvl");
    WriteBytes(readOnly, "kept");
    ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
    frame->Compose(kSample);

    answers = {readOnly};
    wxCloseEvent closeBox(wxEVT_CLOSE_WINDOW, frame->GetId());
    closeBox.SetEventObject(frame);
    // Says that this close may be refused, as for a click on the window's close box, where the
    // other tests use Close(true).
    closeBox.SetCanVeto(true);
    // The boxes are expected in this order: the save question, the replace question, since the
    // chosen file exists, and then the error. The failure must be taken as a refusal to close,
    // even though the user said Yes.
    wxTEST_DIALOG(frame->GetEventHandler()->ProcessEvent(closeBox),
                  ExpectMessage("Would you like to save this program?", "Tavlin - Save program?",
                                0, wxID_YES),
                  ExpectMessage("A file named \"read-only.tvl\" already exists. Do you want to "
                                "replace it?",
                                "Tavlin - Replace file?", wxICON_WARNING, wxID_YES),
                  ExpectMessage("Unable to save file. Please verify the path is valid and writable.",
                                "Tavlin - Save error", wxICON_ERROR));
    Yield();
    ASSERT_NE(std::find(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), frame),
              wxTopLevelWindows.end());
    EXPECT_EQ(frame->GetProgram(), kSample);
    EXPECT_EQ(frame->GetTitle(), kModifiedTitle);
    EXPECT_EQ(ReadBytes(readOnly), "kept");
}

TEST_F(FileCommandsTest, AFailedSaveAfterYesStopsTheOpen)
{
    const std::string readOnly = ScratchPath("read-only.tvl");
    WriteBytes(readOnly, "kept");
    ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
    frame->Compose(kSample);

    // No open dialog follows the failed save.
    answers = {readOnly};
    wxTEST_DIALOG(frame->SelectMenu(&MainFrame::OnOpen),
                  ExpectMessage("Would you like to save this program?", "Tavlin - Save program?",
                                0, wxID_YES),
                  ExpectMessage("A file named \"read-only.tvl\" already exists. Do you want to "
                                "replace it?",
                                "Tavlin - Replace file?", wxICON_WARNING, wxID_YES),
                  ExpectMessage("Unable to save file. Please verify the path is valid and writable.",
                                "Tavlin - Save error", wxICON_ERROR));
    // The one path dialog was that of the save. An open dialog would have made it two.
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(frame->GetProgram(), kSample);
    EXPECT_EQ(frame->GetTitle(), kModifiedTitle);
}

TEST_F(FileCommandsTest, OpenRefusesWhatIsNotAProgramFileWithoutReadingIt)
{
    const std::string fifo = ScratchPath("fifo.tvl");
    // Opening a pipe for reading normally waits until somebody opens it for writing, which nobody
    // does here. An Open that did not look at the kind of file first would hang.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Gigabytes of which only the first bytes are on disk.
    const std::string large = ScratchPath("large.tvl");
    WriteBytes(large, "\x89PNG\r\n\x1a\n");
    // Growing the file adds a hole that takes up no disk space, giving 4 GiB in size. The ull
    // suffix is needed because 4 << 30 does not fit a 32-bit int.
    std::filesystem::resize_file(large, 4ull << 30);

    // /dev/zero never ends, the pipe never answers, a folder has no bytes to read, and the last is
    // a regular file that is far too large.
    for (const std::string& path : {std::string("/dev/zero"), fifo, ScratchDir(), large}) {
        frame->Compose(kSample);
        frame->SetModified(false);
        answers = {wxString::FromUTF8(path)};
        const auto start = std::chrono::steady_clock::now();
        wxTEST_DIALOG(frame->SelectMenu(&MainFrame::OnOpen),
                      ExpectMessage("Unable to open file. Please verify the path and file type are valid.",
                                    "Tavlin - Open error", wxICON_HAND));
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        // The time is printed for information and not checked, as a limit would depend on the
        // speed of the machine.
        std::cout << "Open refused " << path << " in " << took.count() << " ms\n";
        EXPECT_TRUE(frame->m_triggers.empty()) << path;
        EXPECT_TRUE(frame->m_files->GetFileName().empty()) << path;
    }
}

// A file cut inside a line (still being written, or by a full disk) would
// give a number the writer never wrote; one cut after a whole line opens
// with what it holds, and the user is told once that it may be short.
TEST_F(FileCommandsTest, ACutFileIsRefusedOrOpensWithAWarning)
{
    const std::string whole = FormatProgramFile({{8'359'000, 0xFE, {{true, 5'000}}}});
    // Keeps six of the seven digits, so the file ends in 835900. Read as a number that would be
    // 00:13:55.900 instead of 02:19:19, a believable time that nobody set.
    const std::string cutInNumber = whole.substr(0, whole.find("8359000") + 6);
    // Ends right after the line break of the interval line, so the trigger and its interval are
    // whole and just the closing lines are missing.
    const std::string cutAfterLine = whole.substr(0, whole.find("\t</Trigger>"));
    const std::string path = ScratchPath("growing.tvl");

    WriteBytes(path, cutInNumber);
    frame->Compose(kSample);
    frame->SetModified(false);
    answers = {path};
    wxTEST_DIALOG(frame->SelectMenu(&MainFrame::OnOpen),
                  ExpectMessage("Unable to open file. Please verify the path and file type are valid.",
                                "Tavlin - Open error", wxICON_HAND));
    EXPECT_TRUE(frame->m_triggers.empty());
    EXPECT_TRUE(frame->m_files->GetFileName().empty());

    WriteBytes(path, cutAfterLine);
    answers = {path};
    wxTEST_DIALOG(frame->SelectMenu(&MainFrame::OnOpen),
                  ExpectMessage("This file has no end line, so it may be cut short: check its triggers.",
                                "Tavlin - Open", wxICON_WARNING));
    EXPECT_EQ(frame->GetProgram(), (Program{{8'359'000, 0xFE, {{true, 5'000}}}}));
    EXPECT_EQ(frame->m_files->GetFileName(), path);
    EXPECT_EQ(frame->GetTitle(), kPlainTitle);

    // The whole file opens without a word.
    WriteBytes(path, whole);
    answers = {path};
    frame->SelectMenu(&MainFrame::OnOpen);
    EXPECT_EQ(frame->GetProgram(), (Program{{8'359'000, 0xFE, {{true, 5'000}}}}));
}

// The window getting the focus back looks at its file: one replaced by
// another program meanwhile is offered again while the program is unmodified.
TEST_F(FileCommandsTest, TheFocusBackOffersAFileReplacedMeanwhile)
{
    const std::string path = ScratchPath("hall light.tvl");
    WriteBytes(path, FormatProgramFile({kSample[0]}));
    ASSERT_TRUE(frame->OpenFile(wxString::FromUTF8(path)));
    WriteBytes(path, FormatProgramFile(kSample));

    // The event is made by hand, so the test does not depend on a window manager moving the focus.
    wxActivateEvent activated(wxEVT_ACTIVATE, true, frame->GetId());
    activated.SetEventObject(frame);
    // Yield belongs inside the block: the question is then caught even if it comes up after the
    // event handler has returned.
    wxTEST_DIALOG({
        frame->GetEventHandler()->ProcessEvent(activated);
        Yield();
    },
                  ExpectMessage("hall light.tvl was changed by another program. Open it again?",
                                "Tavlin - File changed", wxICON_QUESTION, wxID_YES));
    EXPECT_EQ(frame->GetProgram(), kSample);
    EXPECT_EQ(frame->GetTitle(), kPlainTitle);
}

// A name that is not UTF-8 (from an old USB stick or an archive) is opened,
// saved back under the very same bytes, shown with a replacement character,
// and opened again from Open Recent, also after a restart.
TEST_F(FileCommandsTest, ANameThatIsNotUtf8IsKeptAsItsBytes)
{
    // In UTF-8 the byte E9 must be followed by two continuation bytes, and here a dot follows, so
    // the name has no valid reading as UTF-8.
    const std::string bytes = ScratchPath("caf\xE9.tvl");
    WriteBytes(bytes, FormatProgramFile({kSample[0]}));
    answers = {PathFromBytes(bytes)};
    frame->SelectMenu(&MainFrame::OnOpen);
    EXPECT_EQ(frame->GetProgram(), (Program{kSample[0]}));

    frame->Compose(kSample);
    frame->SelectMenu(&MainFrame::OnSave);
    EXPECT_EQ(ReadBytes(bytes), FormatProgramFile(kSample));
    // A save that had turned the name into text and back would have left a second file under
    // another spelling.
    EXPECT_EQ(FilesIn(ScratchDir()), (std::vector<std::string>{"caf\xE9.tvl", "config"}));

    frame->Close(true);
    ASSERT_TRUE(WaitFor([] { return wxTopLevelWindows.empty(); }));
    frame = new MainFrameUnderTest();
    frame->Show();
    const wxMenu* recent = frame->m_fileMenu->FindItemByPosition(2)->GetSubMenu();
    // The open and the save of the same file must share one entry, which also has to outlive the
    // first window.
    ASSERT_EQ(recent->GetMenuItemCount(), 1u);
    // EF BF BD is the replacement character U+FFFD in UTF-8, and the ampersand marks the 1 as the
    // key for the entry.
    EXPECT_EQ(recent->FindItemByPosition(0)->GetItemLabel(), wxString::FromUTF8("&1 caf\xEF\xBF\xBD.tvl"));
    wxCommandEvent chosen(wxEVT_MENU, wxID_FILE1);
    chosen.SetEventObject(frame);
    frame->ProcessWindowEvent(chosen);
    EXPECT_EQ(frame->GetProgram(), kSample);
    // The label has lost the byte E9, so the file could not be found again from it. The recent
    // list has to keep the name's own bytes apart from what it shows.
    EXPECT_EQ(PathBytes(frame->m_files->GetFileName()), bytes);
}
