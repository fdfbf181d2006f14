// Entry point of the GUI test program: a real application object on a real
// display, with every wx assertion and every unexpected modal dialog turned
// into a test failure instead of a box that nobody will ever click.
#include <cstdio>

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

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests (ctest does it at build time) needs no display.
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();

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
