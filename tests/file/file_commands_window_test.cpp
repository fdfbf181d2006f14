// The File menu's commands against a stand-in for the window that shows the
// program: what they ask, write and read, and what they tell the window.
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <wx/filedlg.h>
#include <wx/menu.h>

#include "file/file_commands.h"
#include "file/path_prompt.h"
#include "file/program_file_writer.h"
#include "tests/support/file_bytes.h"
#include "tests/support/gui_test.h"
#include "window/program_window.h"

namespace {

const char kSaveQuestion[] = "Would you like to save this program?";
const char kSaveCaption[] = "Tavlin - Save program?";

// Differs from kSunday in the number of triggers, so the bytes of a file tell which of the two was
// saved.
const Program kWeek = {
    {3'600'000, 0x3E, {{true, 3'600'000}, {false, 30'000}}},
    {66'600'000, 0xFE, {{true, 90'500}}},
};
const Program kSunday = {{43'200'000, 0x02, {{true, 1'000}}}};

// Holds a program and its modified flag, and notes what it was told.
class FakeProgramWindow : public ProgramWindow {
public:
    Program GetProgram() const override { return program; }
    void ShowOpenedProgram(const Program& opened) override
    {
        program = opened;
        modified = false;
        shown.push_back("opened");
    }
    void ShowNoProgram() override
    {
        program.clear();
        modified = false;
        shown.push_back("none");
    }
    void ShowRecoveredProgram(const Program& recovered) override
    {
        program = recovered;
        modified = true;
        shown.push_back("recovered");
    }
    bool IsModified() const override { return modified; }
    void SetModified(bool changed) override { modified = changed; }
    wxWindow* GetDialogParent() override { return nullptr; }

    Program program;
    bool modified = false;
    // Gets one entry per call, in order, so a test can check both how often and in what way the
    // program was replaced.
    std::vector<std::string> shown;
};

class FileCommandsWindowTest : public GuiTest, protected PathDialogStandIn {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_recentItem = m_fileMenu.AppendSubMenu(new wxMenu(), "Open &Recent");
        commands = std::make_unique<FileCommands>(window, m_recentItem);
    }

    void TearDown() override
    {
        commands.reset();
        GuiTest::TearDown();
    }

    std::string WriteProgram(const std::string& name, const Program& program)
    {
        const std::string path = ScratchPath(name);
        std::ofstream(path, std::ios::binary) << FormatProgramFile(program);
        return path;
    }

    // GetItemLabelText drops the mnemonic marks, so the labels compare as the user reads them,
    // such as "1 week.tvl".
    std::vector<wxString> RecentLabels() const
    {
        std::vector<wxString> labels;
        for (const wxMenuItem* item : m_recentItem->GetSubMenu()->GetMenuItems())
            labels.push_back(item->GetItemLabelText());
        return labels;
    }
    bool RecentEnabled() const { return m_recentItem->IsEnabled(); }

    FakeProgramWindow window;
    std::unique_ptr<FileCommands> commands;

private:
    wxMenu m_fileMenu;
    wxMenuItem* m_recentItem = nullptr;
};

}  // namespace

TEST_F(FileCommandsWindowTest, SaveWritesTheWindowsProgramAndMakesItTheSavedOne)
{
    EXPECT_FALSE(RecentEnabled());
    window.program = kWeek;
    window.modified = true;
    const std::string path = ScratchPath("week.tvl");
    answers = {path};

    commands->Save();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].message, "Please select save file name");
    EXPECT_EQ(questions[0].style, wxFD_SAVE);
    EXPECT_EQ(ReadBytes(path), FormatProgramFile(kWeek));
    EXPECT_FALSE(window.modified);
    EXPECT_EQ(commands->GetFileName(), path);
    EXPECT_EQ(RecentLabels(), (std::vector<wxString>{"1 week.tvl"}));
    EXPECT_TRUE(RecentEnabled());

    // The next Save goes to the same file without asking; Save As asks.
    window.program = kSunday;
    window.modified = true;
    commands->Save();
    EXPECT_EQ(ReadBytes(path), FormatProgramFile(kSunday));
    EXPECT_EQ(questions.size(), 1u);
    answers = {""};
    window.modified = true;
    commands->SaveAs();
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_TRUE(window.modified);
    EXPECT_EQ(commands->GetFileName(), path);
}

TEST_F(FileCommandsWindowTest, FailedSaveIsReportedAndLeavesTheProgramModified)
{
    window.program = kWeek;
    window.modified = true;
    const std::string path = ScratchPath("no-such-folder/week.tvl");
    answers = {path};

    wxTEST_DIALOG(commands->SaveAs(),
                  ExpectMessage("Unable to save file. Please verify the path is valid and writable.",
                                "Tavlin - Save error", wxICON_ERROR));
    EXPECT_TRUE(window.modified);
    EXPECT_EQ(commands->GetFileName(), path);
    // The name is kept for the next try, but a file that was never written does not enter the
    // list.
    EXPECT_TRUE(RecentLabels().empty());
}

TEST_F(FileCommandsWindowTest, TheSaveQuestionAnswers)
{
    struct Case {
        int answer;
        FileCommands::SaveResult result;
        bool written;
    };
    const Case cases[] = {
        {wxID_NO, FileCommands::SaveResult::kGoAhead, false},
        {wxID_CANCEL, FileCommands::SaveResult::kCancelled, false},
        {wxID_YES, FileCommands::SaveResult::kGoAhead, true},
    };
    window.program = kWeek;
    for (const Case& c : cases) {
        // The answer is part of the name, so a file written in one case cannot be mistaken for
        // another's.
        const std::string path = ScratchPath("answer-" + std::to_string(c.answer) + ".tvl");
        if (c.answer == wxID_YES)
            answers = {path};
        // Starts from a result that no case expects, so a call that did not deliver one would be
        // noticed.
        FileCommands::SaveResult result = FileCommands::SaveResult::kFailed;
        wxTEST_DIALOG(result = commands->SaveProgram(true, true),
                      ExpectMessage(kSaveQuestion, kSaveCaption, 0, c.answer));
        EXPECT_EQ(result, c.result) << c.answer;
        EXPECT_EQ(ReadBytes(path).empty(), !c.written) << c.answer;
    }
}

TEST_F(FileCommandsWindowTest, OpenAsksToSaveAModifiedProgramFirst)
{
    const std::string path = WriteProgram("sunday.tvl", kSunday);
    window.program = kWeek;
    window.modified = true;

    // Cancel: nothing is asked for nor opened.
    wxTEST_DIALOG(commands->Open(), ExpectMessage(kSaveQuestion, kSaveCaption, 0, wxID_CANCEL));
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(window.program, kWeek);
    EXPECT_TRUE(window.shown.empty());

    // No: the program is given up for the chosen file's.
    answers = {path};
    wxTEST_DIALOG(commands->Open(), ExpectMessage(kSaveQuestion, kSaveCaption, 0, wxID_NO));
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].message, "Please select file to open");
    EXPECT_EQ(questions[0].style, wxFD_OPEN);
    EXPECT_EQ(window.shown, (std::vector<std::string>{"opened"}));
    EXPECT_EQ(window.program, kSunday);
    EXPECT_FALSE(window.modified);
    EXPECT_EQ(commands->GetFileName(), path);
    EXPECT_EQ(RecentLabels(), (std::vector<wxString>{"1 sunday.tvl"}));

    // An unmodified program, or an empty one, is given up without a question.
    answers = {path};
    // No box is expected around this call, nor around the second one, where the program is flagged
    // as modified but has no triggers.
    commands->Open();
    window.program.clear();
    window.modified = true;
    answers = {path};
    commands->Open();
    // One open after the answer No and two without a question make three.
    EXPECT_EQ(window.shown.size(), 3u);
}

TEST_F(FileCommandsWindowTest, AFileThatCannotBeReadLeavesNoProgramAndLeavesTheList)
{
    const std::string good = WriteProgram("good.tvl", kWeek);
    const std::string bad = WriteProgram("bad.tvl", kWeek);
    EXPECT_TRUE(commands->OpenFile(good));
    EXPECT_TRUE(commands->OpenFile(bad));
    EXPECT_EQ(RecentLabels(), (std::vector<wxString>{"1 bad.tvl", "2 good.tvl"}));
    // The path was good when it entered the list and is spoiled now, so the failed open has an
    // entry to remove.
    std::ofstream(bad, std::ios::binary) << "not a program";

    bool opened = true;
    wxTEST_DIALOG(opened = commands->OpenFile(bad),
                  ExpectMessage("Unable to open file. Please verify the path and file type are valid.",
                                "Tavlin - Open error", wxICON_HAND));
    EXPECT_FALSE(opened);
    EXPECT_EQ(window.shown, (std::vector<std::string>{"opened", "opened", "none"}));
    EXPECT_TRUE(window.program.empty());
    EXPECT_TRUE(commands->GetFileName().empty());
    const std::vector<wxString> labels = RecentLabels();
    ASSERT_EQ(labels.size(), 1u);
    // Comparing just the end leaves the number in front of the name out of the check.
    EXPECT_TRUE(labels[0].EndsWith("good.tvl")) << labels[0];
}

TEST_F(FileCommandsWindowTest, OpenRecentOpensTheFileListedUnderTheId)
{
    const std::string monday = WriteProgram("monday.tvl", kWeek);
    const std::string sunday = WriteProgram("sunday.tvl", kSunday);
    ASSERT_TRUE(commands->OpenFile(monday));
    ASSERT_TRUE(commands->OpenFile(sunday));

    // The newest is listed first, under the first id.
    commands->OpenRecent(RecentFiles::kFirstId + 1);
    EXPECT_EQ(window.program, kWeek);
    // monday.tvl was opened first and so stood second in the list, under kFirstId + 1.
    EXPECT_EQ(commands->GetFileName(), monday);

    // An id that lists no file does nothing.
    commands->OpenRecent(RecentFiles::kFirstId + 2);
    commands->OpenRecent(RecentFiles::kLastId + 1);
    // Two calls of OpenFile and one OpenRecent that found its file make three; the two ids without
    // a file added nothing.
    EXPECT_EQ(window.shown.size(), 3u);
    EXPECT_EQ(commands->GetFileName(), monday);
}

namespace {

const char kChangedCaption[] = "Tavlin - File changed";

std::string ChangedQuestion(const std::string& name)
{
    return name + " was changed by another program since it was opened. Replace it with this program?";
}

std::string ReloadQuestion(const std::string& name)
{
    return name + " was changed by another program. Open it again?";
}

}  // namespace

// Two editors on one file: the second one's Save no longer overwrites what
// the first one saved without a word.
TEST_F(FileCommandsWindowTest, SaveAsksBeforeReplacingAFileAnotherEditorSaved)
{
    const std::string path = WriteProgram("hall light.tvl", kWeek);
    wxMenu otherMenu;
    FakeProgramWindow otherWindow;
    FileCommands other(otherWindow, otherMenu.AppendSubMenu(new wxMenu(), "Open &Recent"));
    ASSERT_TRUE(commands->OpenFile(path));
    ASSERT_TRUE(other.OpenFile(path));

    otherWindow.program = kSunday;
    otherWindow.modified = true;
    other.Save();
    ASSERT_EQ(ReadBytes(path), FormatProgramFile(kSunday));

    // Cancel keeps everything as it is, and asks again the next time.
    window.program = {kWeek[0]};
    window.modified = true;
    wxTEST_DIALOG(commands->Save(), ExpectMessage(ChangedQuestion("hall light.tvl"), kChangedCaption,
                                                  wxICON_WARNING, wxID_CANCEL));
    EXPECT_EQ(ReadBytes(path), FormatProgramFile(kSunday));
    EXPECT_TRUE(window.modified);
    EXPECT_EQ(commands->GetFileName(), path);

    // Save As... saves elsewhere, and leaves the file alone.
    const std::string elsewhere = ScratchPath("hall light 2.tvl");
    answers = {elsewhere};
    wxTEST_DIALOG(commands->Save(), ExpectMessage(ChangedQuestion("hall light.tvl"), kChangedCaption,
                                                  wxICON_WARNING, wxID_NO));
    EXPECT_EQ(ReadBytes(path), FormatProgramFile(kSunday));
    EXPECT_EQ(ReadBytes(elsewhere), FormatProgramFile({kWeek[0]}));
    EXPECT_EQ(commands->GetFileName(), elsewhere);
    EXPECT_FALSE(window.modified);

    // Replace writes over the other editor's file; that editor is asked next.
    ASSERT_TRUE(commands->OpenFile(path));
    other.Save();  // its own file, as it saved it: no question
    otherWindow.program = {kSunday[0], kWeek[1]};
    window.program = {kWeek[1]};
    other.Save();
    wxTEST_DIALOG(commands->Save(), ExpectMessage(ChangedQuestion("hall light.tvl"), kChangedCaption,
                                                  wxICON_WARNING, wxID_YES));
    EXPECT_EQ(ReadBytes(path), FormatProgramFile({kWeek[1]}));
    wxTEST_DIALOG(other.Save(), ExpectMessage(ChangedQuestion("hall light.tvl"), kChangedCaption,
                                              wxICON_WARNING, wxID_CANCEL));
    EXPECT_EQ(ReadBytes(path), FormatProgramFile({kWeek[1]}));
    // Saved again by the same editor: its own last save, no question.
    commands->Save();
    EXPECT_EQ(ReadBytes(path), FormatProgramFile({kWeek[1]}));
}

// Replaced by another program while the program shown is unmodified: it is
// offered again, once for each change.
TEST_F(FileCommandsWindowTest, AFileReplacedWhileUnmodifiedIsOfferedAgain)
{
    const std::string path = WriteProgram("hall light.tvl", kWeek);
    ASSERT_TRUE(commands->OpenFile(path));
    commands->OfferReloadIfChanged();  // unchanged: no question

    WriteProgram("hall light.tvl", kSunday);
    wxTEST_DIALOG(commands->OfferReloadIfChanged(),
                  ExpectMessage(ReloadQuestion("hall light.tvl"), kChangedCaption, wxICON_QUESTION, wxID_YES));
    EXPECT_EQ(window.program, kSunday);
    EXPECT_FALSE(window.modified);
    commands->OfferReloadIfChanged();

    // Kept: not offered again for the same change, but Save still asks.
    WriteProgram("hall light.tvl", kWeek);
    wxTEST_DIALOG(commands->OfferReloadIfChanged(),
                  ExpectMessage(ReloadQuestion("hall light.tvl"), kChangedCaption, wxICON_QUESTION, wxID_NO));
    EXPECT_EQ(window.program, kSunday);
    commands->OfferReloadIfChanged();
    wxTEST_DIALOG(commands->Save(), ExpectMessage(ChangedQuestion("hall light.tvl"), kChangedCaption,
                                                  wxICON_WARNING, wxID_CANCEL));
    EXPECT_EQ(ReadBytes(path), FormatProgramFile(kWeek));

    // The same bytes under a new file (another program's save through a
    // temporary file of its own) are a change too.
    WriteProgram("hall light.tvl.new", kWeek);
    std::filesystem::rename(path + ".new", path);
    wxTEST_DIALOG(commands->OfferReloadIfChanged(),
                  ExpectMessage(ReloadQuestion("hall light.tvl"), kChangedCaption, wxICON_QUESTION, wxID_YES));
    EXPECT_EQ(window.program, kWeek);

    // A file that is gone is no change to offer.
    std::filesystem::remove(path);
    commands->OfferReloadIfChanged();
    EXPECT_EQ(window.shown.size(), 3u);
}

// Replaced while the program shown has changes of its own: nothing is
// offered (the changes would be lost), and Save asks before replacing it.
TEST_F(FileCommandsWindowTest, AFileReplacedWhileModifiedIsNotOfferedButSaveAsks)
{
    const std::string path = WriteProgram("hall light.tvl", kWeek);
    ASSERT_TRUE(commands->OpenFile(path));
    window.program = {kWeek[0]};
    window.modified = true;
    WriteProgram("hall light.tvl", kSunday);

    commands->OfferReloadIfChanged();
    EXPECT_EQ(window.program, (Program{kWeek[0]}));
    wxTEST_DIALOG(commands->Save(), ExpectMessage(ChangedQuestion("hall light.tvl"), kChangedCaption,
                                                  wxICON_WARNING, wxID_YES));
    EXPECT_EQ(ReadBytes(path), FormatProgramFile({kWeek[0]}));
    EXPECT_FALSE(window.modified);
}

// Yes at the save question before an Open saves to the program's own file,
// as Save does; the file dialogs open on that file's folder and name.
TEST_F(FileCommandsWindowTest, YesSavesToTheProgramsOwnFileAndDialogsOpenOnIt)
{
    const std::string path = WriteProgram("hall light.tvl", kWeek);
    const std::string sunday = WriteProgram("sunday.tvl", kSunday);
    ASSERT_TRUE(commands->OpenFile(path));
    window.program = {kWeek[0]};
    window.modified = true;

    answers = {sunday};
    wxTEST_DIALOG(commands->Open(), ExpectMessage(kSaveQuestion, kSaveCaption, 0, wxID_YES));
    EXPECT_EQ(ReadBytes(path), FormatProgramFile({kWeek[0]}));
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].style, wxFD_OPEN);
    EXPECT_EQ(questions[0].proposed, path);
    EXPECT_EQ(window.program, kSunday);

    answers = {""};
    commands->SaveAs();
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[1].style, wxFD_SAVE);
    EXPECT_EQ(questions[1].proposed, sunday);
}

// A Save As that fails (a read-only folder, a full stick) leaves the program
// with its own file: the next Save goes there, not to the name that failed.
TEST_F(FileCommandsWindowTest, AFailedSaveAsKeepsTheProgramsOwnFileForSave)
{
    const std::string path = WriteProgram("hall light.tvl", kWeek);
    ASSERT_TRUE(commands->OpenFile(path));
    window.program = kSunday;
    window.modified = true;

    const std::string failing = ScratchPath("no-such-folder/hall light.tvl");
    answers = {failing};
    wxTEST_DIALOG(commands->SaveAs(),
                  ExpectMessage("Unable to save file. Please verify the path is valid and writable.",
                                "Tavlin - Save error", wxICON_ERROR));
    EXPECT_EQ(commands->GetFileName(), path);
    EXPECT_TRUE(window.modified);

    commands->Save();
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(ReadBytes(path), FormatProgramFile(kSunday));
    EXPECT_FALSE(window.modified);
}
