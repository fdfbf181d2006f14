// The editor's command line, read before the toolkit starts: an optional
// program file to open, --help and --version. No toolkit code, so that the
// answers need no display.
#pragma once

#include <string>
#include <vector>

struct CommandLine {
    enum class Action {
        StartEditor,  // with fileToOpen, or with an empty program
        ShowHelp,
        ShowVersion,
        Refuse,       // a usage error; problem says what was wrong
    };

    Action action = Action::StartEditor;
    std::string fileToOpen;  // as given, in the system's bytes; empty for none
    std::string problem;
};

// Reads the arguments that follow the program name. Every argument must be
// UTF-8, whatever the locale says, because the editor keeps file names as
// UTF-8 and hands the very same bytes back to the file system.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The text of --help; programName is how the user called the editor.
std::string UsageText(const std::string& programName);

// The text of --version: "Tavlin Programmer Timer 2.02" and a line end.
std::string VersionText();
