// Keeping what the configuration store does away from the user.
#pragma once

#include <wx/debug.h>
#include <wx/log.h>

// Keeps what the store does away from the user for as long as it lives: its
// log messages, and the toolkit's assertion box, which a line such as "="
// (a key without a name) raises while the file is read.
class QuietStore {
public:
    QuietStore() : m_previousAssertHandler(wxSetAssertHandler(nullptr)) {}
    QuietStore(const QuietStore&) = delete;
    QuietStore& operator=(const QuietStore&) = delete;
    ~QuietStore() { wxSetAssertHandler(m_previousAssertHandler); }

private:
    wxLogNull m_noLog;
    wxAssertHandler_t m_previousAssertHandler;
};
