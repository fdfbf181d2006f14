// Entry point of the editor. The command line is read here, before the
// toolkit starts: --help, --version and usage errors are answered without a
// display, and the toolkit never sees the arguments (it would take options
// of its own from them, and decode file names by the locale).
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <wx/app.h>
#include <wx/init.h>

#include "app/app.h"
#include "app/command_line.h"
#include "app/command_line_arguments.h"
#include "app/command_line_output.h"
#include "app/running_editor.h"
#include "file/path_bytes.h"

namespace {

std::string ProgramName(int argc, char** argv)
{
    if (argc < 1 || argv[0] == nullptr || argv[0][0] == '\0')
        return "tavlin";
    return std::filesystem::path(argv[0]).filename().string();
}

// The file manager passes absolute paths; a relative one from a shell is made
// absolute too, so that a later Save writes where the user meant. The path
// keeps its bytes: on Windows the arguments are UTF-8, elsewhere any bytes.
wxString FullPath(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(std::filesystem::u8path(path), error);
    return PathFromBytes(error ? path : full.u8string());
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments = CommandLineArguments(argc, argv);
    const CommandLine commandLine = ParseCommandLine(arguments);
    const std::string programName = ProgramName(argc, argv);
    switch (commandLine.action) {
    case CommandLine::Action::ShowHelp:
        return ShowCommandLineText(UsageText(programName), CommandLineOutput::Answer) ? 0 : 1;
    case CommandLine::Action::ShowVersion:
        return ShowCommandLineText(VersionText(), CommandLineOutput::Answer) ? 0 : 1;
    case CommandLine::Action::Refuse:
        ShowCommandLineText(programName + ": " + commandLine.problem + "\n" + UsageText(programName),
                            CommandLineOutput::Problem);
        return 2;
    case CommandLine::Action::StartEditor:
        break;
    }

    MarkEditorRunning();
    if (!commandLine.fileToOpen.empty())
        App::SetFileToOpen(FullPath(commandLine.fileToOpen));
    // The program's own name only: GTK uses it for the window class.
    int toolkitArgc = 1;
    char fallbackName[] = "tavlin";
    char* toolkitArgv[] = {argc > 0 && argv[0] != nullptr ? argv[0] : fallbackName, nullptr};
    return wxEntry(toolkitArgc, toolkitArgv);
}
