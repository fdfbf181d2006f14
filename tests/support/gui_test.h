// Shared pieces of the GUI tests: a fixture with a private configuration
// store, a main window whose members the tests may read, and helpers that
// drive real windows and wait for them without fixed sleeps.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/msgdlg.h>
#include <wx/string.h>
#include <wx/testing.h>

#include "app/main_frame.h"
#include "file/file_commands.h"
#include "file/path_prompt.h"

class wxButton;
class wxDialog;
class wxTopLevelWindow;
class wxWindow;

// The main window's title while its program has no unsaved changes.
inline constexpr char kPlainTitle[] = "Tavlin - Programmer Timer v2";
// And while it has.
inline constexpr char kModifiedTitle[] = "*Tavlin - Programmer Timer v2";

// The main window with the members open that the tests read: controls, the
// file commands, the trigger list.
class MainFrameUnderTest : public MainFrame {
public:
    MainFrameUnderTest();

    using MainFrame::m_exitButton;
    using MainFrame::m_fileMenu;
    using MainFrame::m_files;
    using MainFrame::m_memoryGauge;
    using MainFrame::m_memoryLabel;
    using MainFrame::m_memoryOverLabel;
    using MainFrame::m_memoryUseLabel;
    using MainFrame::m_programButton;
    using MainFrame::m_triggerColumn;
    using MainFrame::m_triggers;

    // Runs the menu command routed to the handler, as a click on its item
    // would (the labels and keys are checked by the menu test alone).
    void SelectMenu(CommandHandler handler);
    // Whether the item of the command routed to the handler is enabled.
    bool IsMenuEnabled(CommandHandler handler) const;

    // Adds the program's triggers as a file read would, then sorts the
    // column and marks the program modified, as after an edit.
    void Compose(const Program& program);
};

// Every GUI test runs with its own empty configuration store and its own
// scratch folder, and leaves no window behind.
class GuiTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A folder of this test's own, removed afterwards.
    const std::string& ScratchDir() const { return m_scratchDir; }
    std::string ScratchPath(const std::string& name) const { return m_scratchDir + "/" + name; }

private:
    std::string m_scratchDir;
};

// A GUI test with a main window shown.
class MainFrameTest : public GuiTest {
protected:
    void SetUp() override;
    MainFrameUnderTest* frame = nullptr;
};

// How long a wait gives what it waits for, unless told otherwise.
constexpr std::chrono::milliseconds kWaitTimeout = std::chrono::seconds(5);

// The waits that give a test its window as a user has it. Each fails the
// test fatally when what it waits for never comes.
// Shown on the screen.
void WaitUntilShown(wxTopLevelWindow& window, std::chrono::milliseconds timeout = kWaitTimeout);
// Active: it has the keyboard focus of the desktop (under a window manager).
void WaitUntilActive(wxTopLevelWindow& window, std::chrono::milliseconds timeout = kWaitTimeout);
// At least the size its sizer asks for its controls.
void WaitUntilSizedForControls(wxTopLevelWindow& window,
                               std::chrono::milliseconds timeout = kWaitTimeout);

// Destroys every top-level window and waits until they are gone; fails the
// test when one stays.
void DestroyEveryWindow(std::chrono::milliseconds timeout = kWaitTimeout);

// Whether a window manager runs on the display (it decorates windows and
// takes part of their size for its frame).
bool WindowManagerRunning();

// Lets the toolkit handle what is pending: events, idle work, deferred
// destruction.
void Yield();

// Yields until the condition holds or the timeout passes; returns the
// condition's last value.
bool WaitFor(const std::function<bool()>& condition,
             std::chrono::milliseconds timeout = kWaitTimeout);

// A question put to the stand-in for the file dialog.
struct AskedPath {
    wxString message;
    long style;
    // The folder and name the dialog would open on.
    wxString proposed = wxString();
};

// A stand-in for the file dialog: each question is noted in `questions`
// (when given) and takes the next of `answers` ("" cancels); a question
// beyond them fails the test.
ProgramPathAsker AnswerPathsFrom(std::deque<wxString>& answers,
                                 std::vector<AskedPath>* questions = nullptr);

// The stand-in above for the whole of a test, as a part of its fixture:
// every file dialog of the test asks it, and answers left over at the end
// fail the test.
class PathDialogStandIn {
public:
    PathDialogStandIn();
    ~PathDialogStandIn();
    PathDialogStandIn(const PathDialogStandIn&) = delete;
    PathDialogStandIn& operator=(const PathDialogStandIn&) = delete;

    // The answers the file dialog gives, in order; "" cancels it.
    std::deque<wxString> answers;
    std::vector<AskedPath> questions;

private:
    ProgramPathAsker m_previous;
};

// Sends a click to a button as the toolkit does for a real one.
void Click(wxWindow* button);

// The size of a static text's text as the toolkit lays it out to draw it,
// all its lines: what the text needs to be seen whole.
wxSize DrawnTextSize(wxWindow* label);

// Moves the keyboard focus for real and lets the focus events arrive; fails
// the test when the focus never gets there.
void MoveFocusTo(wxWindow* window,
                 std::chrono::milliseconds timeout = std::chrono::seconds(2));

// While it lives, the dialog's ShowModal runs its real modal loop instead of
// being taken for an unexpected dialog: for tests of what happens inside
// that loop, which wxTEST_DIALOG never runs.
class RealModalLoop {
public:
    explicit RealModalLoop(const wxDialog& dialog);
    // Any dialog with this title: one the product makes where the test
    // cannot reach it first.
    explicit RealModalLoop(const wxString& title);
    ~RealModalLoop();
    RealModalLoop(const RealModalLoop&) = delete;
    RealModalLoop& operator=(const RealModalLoop&) = delete;

    static bool Allows(const wxDialog* dialog);
};

// A modal dialog that a test expects inside wxTEST_DIALOG: the handler looks
// at it (or works it) and returns what ShowModal is to return.
template <class T>
class ExpectDialog : public wxExpectModalBase<T, ExpectDialog<T>> {
public:
    explicit ExpectDialog(std::function<int(T&)> handle) : m_handle(std::move(handle)) {}

protected:
    int OnInvoked(T* dialog) const override { return m_handle(*dialog); }

private:
    std::function<int(T&)> m_handle;
};

// A message box with exactly this text, caption and icon, answered with
// the given button.
ExpectDialog<wxMessageDialog> ExpectMessage(const wxString& message, const wxString& caption,
                                            long icon, int answer = wxID_OK);
