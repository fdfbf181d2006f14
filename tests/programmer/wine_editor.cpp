// Starting the Windows editor under Wine and driving it through X.
#include "tests/programmer/wine_editor.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "tests/programmer/light_sensor.h"

extern char** environ;

namespace {

constexpr char kWine[] = "/usr/lib/wine/wine64";
constexpr char kWineServer[] = "/usr/lib/wine/wineserver";
constexpr char kMainTitle[] = "Tavlin - Programmer Timer v2";
constexpr char kDialogTitle[] = "Tavlin - Screen Programmer";
// Wine's server looks for changed registry branches this often
// (server/registry.c, save_period), and writes them to these files.
constexpr double kRegistrySavePeriodSeconds = 30.0;
constexpr const char* kRegistryFiles[] = {"system.reg", "user.reg", "userdef.reg"};
// Far longer than the server takes to write all of them.
constexpr auto kRegistryWriteSettle = std::chrono::milliseconds(500);

std::vector<char*> Arguments(const std::vector<std::string>& command)
{
    std::vector<char*> argv;
    for (const std::string& argument : command)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// Runs a program to its end; returns what it wrote on its output (its
// errors go to ours) and whether it exited 0. The output goes through a
// file, not a pipe: a Wine program may start the prefix's server, which
// keeps the output it inherited open long after the program has ended.
bool Run(const std::vector<std::string>& command, std::string* output = nullptr)
{
    char name[] = "/tmp/tavlin-output-XXXXXX";
    const int out = mkstemp(name);
    if (out < 0)
        return false;
    unlink(name);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out, 1);
    std::vector<char*> argv = Arguments(command);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 1;
    if (spawned == 0)
        waitpid(pid, &status, 0);
    std::string text;
    char buffer[4096];
    ssize_t got = 0;
    lseek(out, 0, SEEK_SET);
    while ((got = read(out, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(got));
    close(out);
    if (output != nullptr) {
        // Wine's console gives Windows line ends.
        text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
        *output = text;
    }
    return spawned == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

wxPoint Middle(const wxRect& rect)
{
    return {rect.x + rect.width / 2, rect.y + rect.height / 2};
}

bool Click(wxPoint where)
{
    return Run({"xdotool", "mousemove", "--sync", std::to_string(where.x), std::to_string(where.y),
                "click", "1"});
}

const ShownControl* Find(const std::vector<ShownControl>& controls, const std::string& className,
                         const std::string& text)
{
    for (const ShownControl& control : controls) {
        if (control.className == className && control.text == text)
            return &control;
    }
    return nullptr;
}

// The flash panel is the dialog's one window of wxWidgets' own class that is
// not a native control, and its largest.
const ShownControl* FindPanel(const std::vector<ShownControl>& controls)
{
    const ShownControl* panel = nullptr;
    for (const ShownControl& control : controls) {
        if (control.className.rfind("wx", 0) != 0)
            continue;
        if (panel == nullptr || control.rect.width * control.rect.height >
                                    panel->rect.width * panel->rect.height)
            panel = &control;
    }
    return panel;
}

// A Windows path for a file of the Linux file system: Wine's drive Z: is
// the root.
std::string WindowsPath(const std::string& path)
{
    std::string windows = "Z:" + path;
    for (char& c : windows) {
        if (c == '/')
            c = '\\';
    }
    return windows;
}

}  // namespace

std::vector<ShownControl> ParseShownControls(const std::string& output)
{
    std::vector<ShownControl> controls;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string kind;
        ShownControl control;
        int left = 0, top = 0, right = 0, bottom = 0;
        if (!(fields >> kind >> control.className >> left >> top >> right >> bottom) ||
            kind != "control")
            continue;
        control.rect = wxRect(wxPoint(left, top), wxPoint(right - 1, bottom - 1));
        std::getline(fields >> std::ws, control.text);
        controls.push_back(control);
    }
    return controls;
}

WineEditor::WineEditor(const std::string& tavlinExe, const std::string& windowTextsExe,
                       const std::string& prefixFolder, const std::string& programFile,
                       int dialogLeft)
    : m_prefix(prefixFolder), m_windowTexts(windowTextsExe)
{
    setenv("WINEPREFIX", prefixFolder.c_str(), 1);
    setenv("WINEARCH", "win64", 1);
    // No first-start questions for Mono and Gecko, and no debugging chatter.
    // winemenubuilder would write the prefix's menu entries into the home folder.
    setenv("WINEDLLOVERRIDES", "mscoree=;mshtml=;winemenubuilder.exe=d", 1);
    setenv("WINEDEBUG", "-all", 1);
    std::string boot;
    if (!Run({kWine, "wineboot", "--init"}, &boot) || !Run({kWineServer, "-w"})) {
        m_failure = "a fresh Wine prefix could not be made";
        return;
    }

    const std::vector<std::string> command{kWine, tavlinExe, WindowsPath(programFile)};
    std::vector<char*> argv = Arguments(command);
    if (posix_spawn(&m_editor, kWine, nullptr, nullptr, argv.data(), environ) != 0) {
        m_editor = -1;
        m_failure = "Wine did not start";
        return;
    }
    const std::vector<ShownControl> main = ParseShownControls(Texts("Program", kMainTitle));
    const ShownControl* program = Find(main, "Button", "Program");
    if (program == nullptr || !Click(Middle(program->rect))) {
        m_failure = "no Program button in the editor's main window";
        return;
    }
    if (Texts("Start", kDialogTitle).empty()) {
        m_failure = "the Program button opened no Screen Programmer dialog";
        return;
    }
    // No other window of this title is shown yet: the Linux editor's dialog
    // opens later.
    std::string found;
    Run({"xdotool", "search", "--onlyvisible", "--name", std::string("^") + kDialogTitle + "$"},
        &found);
    const std::string dialogWindow = found.substr(0, found.find('\n'));
    if (dialogWindow.empty() ||
        !Run({"xdotool", "windowmove", "--sync", dialogWindow, std::to_string(dialogLeft), "0"})) {
        m_failure = "the dialog's X window was not found or not moved";
        return;
    }
    m_dialogWindow = dialogWindow;
    // Wine learns of the move from the X server a moment later: the panel is
    // where window_texts says once its idle phase shows at the spots there.
    for (int attempt = 0; attempt < 10; ++attempt) {
        const std::vector<ShownControl> dialog = ParseShownControls(Texts("Start", kDialogTitle));
        const ShownControl* panel = FindPanel(dialog);
        const ShownControl* start = Find(dialog, "Button", "Start");
        if (panel != nullptr && start != nullptr) {
            m_panel = panel->rect;
            m_start = Middle(start->rect);
            const int y = m_panel.y + m_panel.height / 2;
            if (ReadPhaseAt({m_panel.x + m_panel.width / 4, y},
                            {m_panel.x + m_panel.width * 3 / 4, y}) == false)
                return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    m_failure = "the dialog's panel does not show its idle phase where Wine places it";
}

WineEditor::~WineEditor()
{
    if (m_editor > 0) {
        kill(m_editor, SIGTERM);
        waitpid(m_editor, nullptr, 0);
    }
    Run({kWineServer, "-k"});
}

std::string WineEditor::Texts(const std::string& waitFor, const std::string& title)
{
    std::string output;
    Run({kWine, m_windowTexts, "--wait-for", waitFor, title}, &output);
    return output;
}

namespace {

double Seconds(const timespec& time)
{
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
}

double Now()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return Seconds(now);
}

}  // namespace

std::vector<double> WineEditor::RegistryWritten() const
{
    std::vector<double> times;
    for (const char* file : kRegistryFiles) {
        struct stat status {};
        times.push_back(stat((m_prefix + "/" + file).c_str(), &status) == 0
                            ? Seconds(status.st_mtim)
                            : 0.0);
    }
    return times;
}

void WineEditor::WaitForRegistrySaved()
{
    const std::vector<double> before = RegistryWritten();
    const double start = Now();
    // A little more than a period, for the server's own lateness.
    const double giveUp = start + kRegistrySavePeriodSeconds + 2.0;
    while (Now() < giveUp) {
        if (RegistryWritten() != before) {
            // The server writes the files one after another: the write is
            // over once none has changed for a while.
            std::vector<double> seen = RegistryWritten();
            for (;;) {
                std::this_thread::sleep_for(kRegistryWriteSettle);
                const std::vector<double> now = RegistryWritten();
                if (now == seen)
                    break;
                seen = now;
            }
            std::printf("    (waited %.1f s for the Wine prefix's server to write the registry)\n",
                        Now() - start);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::printf("    (the Wine prefix's server had no registry to write for %.0f s)\n",
                giveUp - start);
}

bool WineEditor::PressStart()
{
    WaitAsForAPress();
    return Click(m_start);
}

std::vector<std::string> WineEditor::CommandFor(const std::string& windowsExe) const
{
    return {kWine, windowsExe};
}

void WineEditor::WaitAsForAPress()
{
    WaitForRegistrySaved();
    m_pressedAt = Now();
}

std::vector<double> WineEditor::RegistryWritesSincePress() const
{
    std::vector<double> since;
    for (const double written : RegistryWritten()) {
        if (written > m_pressedAt)
            since.push_back(written - m_pressedAt);
    }
    return since;
}

std::string WineEditor::ReadStatus()
{
    // The status is the dialog's first text, above its gauge.
    for (const ShownControl& control : ParseShownControls(Texts("Start", kDialogTitle))) {
        if (control.className == "Static")
            return control.text;
    }
    return "(no status shown)";
}
