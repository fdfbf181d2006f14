// Entry point of the GUI test program: a real application object on a real
// display, with every wx assertion and every unexpected modal dialog turned
// into a test failure instead of a box that nobody will ever click.
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/init.h>
#include <wx/modalhook.h>

#include "tests/support/gui_test.h"

namespace {

class TestApp : public wxApp {
public:
    bool OnInit() override
    {
        SetExitOnFrameDelete(false);
        return true;
    }
};

void FailOnAssert(const wxString& file, int line, const wxString& function,
                  const wxString& condition, const wxString& message)
{
    ADD_FAILURE_AT(file.utf8_str().data(), line)
        << "wx assertion \"" << condition.utf8_str().data() << "\" failed in "
        << function.utf8_str().data() << ": " << message.utf8_str().data();
}

// Consulted only when no wxTEST_DIALOG expectation took the dialog: closes it
// at once with Cancel so the run goes on, and fails the test.
class UnexpectedDialogHook : public wxModalDialogHook {
protected:
    int Enter(wxDialog* dialog) override
    {
        if (RealModalLoop::Allows(dialog))
            return wxID_NONE;
        ADD_FAILURE() << "Unexpected modal dialog \"" << dialog->GetTitle().utf8_str().data()
                      << "\"";
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

// A data folder of the run's own, set as XDG_DATA_HOME while it lives.
struct DataHome {
    char path[40] = "/tmp/tavlin-gui-test-data-XXXXXX";
    bool made = false;

    DataHome()
    {
        made = mkdtemp(path) != nullptr;
        if (made)
            setenv("XDG_DATA_HOME", path, 1);
        else
            std::perror("mkdtemp");
    }
    ~DataHome()
    {
        std::error_code ignored;
        if (made)
            std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests (ctest does it at build time) needs no display.
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();

    // Files opened and saved are also given to the desktop's list of recent
    // files, under XDG_DATA_HOME: the tests keep theirs in a folder of the
    // run's own.
    DataHome dataHome;
    if (!dataHome.made)
        return 2;

    wxApp::SetInstance(new TestApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "Cannot start the toolkit: is there a display (DISPLAY)?\n");
        return 2;
    }
    int result = 2;
    if (wxTheApp->CallOnInit()) {
        wxSetAssertHandler(FailOnAssert);
        UnexpectedDialogHook hook;
        hook.Register();
        result = RUN_ALL_TESTS();
        wxTheApp->OnExit();
    }
    wxEntryCleanup();
    return result;
}
