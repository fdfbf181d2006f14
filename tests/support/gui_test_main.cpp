// Entry point of the GUI test program: a real application object on a real
// display, with every wx assertion and every unexpected modal dialog turned
// into a test failure instead of a box that nobody will ever click.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <glib.h>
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

// A warning or critical error of GTK, GLib or any library on them fails the
// test in which it is logged, or the run when it comes outside any test (as
// the toolkit starts or ends). Run with G_DEBUG=fatal-criticals, as the test
// scripts do, a critical error also stops the run where it happens.
// GLib may log from a thread of its own.
std::atomic<bool> g_warnedOutsideTests{false};

GLogWriterOutput FailOnWarning(GLogLevelFlags level, const GLogField* fields, gsize count,
                               gpointer data)
{
    if ((level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) != 0) {
        const char* domain = "";
        const char* message = "";
        for (gsize i = 0; i < count; ++i) {
            if (std::strcmp(fields[i].key, "GLIB_DOMAIN") == 0 && fields[i].length < 0)
                domain = static_cast<const char*>(fields[i].value);
            else if (std::strcmp(fields[i].key, "MESSAGE") == 0 && fields[i].length < 0)
                message = static_cast<const char*>(fields[i].value);
        }
        if (testing::UnitTest::GetInstance()->current_test_info() != nullptr)
            ADD_FAILURE() << domain << " " << ((level & G_LOG_LEVEL_WARNING) ? "warning" : "critical")
                          << ": " << message;
        else
            g_warnedOutsideTests = true;
    }
    return g_log_writer_default(level, fields, count, data);
}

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
    g_log_set_writer_func(FailOnWarning, nullptr, nullptr);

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
    if (g_warnedOutsideTests) {
        std::fprintf(stderr, "A warning or critical error was logged outside the tests.\n");
        return result == 0 ? 1 : result;
    }
    return result;
}
