// Where the answers to --help and --version and the usage errors go: to
// the terminal the editor was started from; one implementation per
// platform.
#pragma once

#include <string>

enum class CommandLineOutput {
    Answer,  // what was asked for (standard output)
    Problem, // a usage error (standard error)
};

// Shows `text` (UTF-8, lines ended by "\n") and tells whether it really
// reached the user: a full disk or a closed pipe is not a success.
bool ShowCommandLineText(const std::string& text, CommandLineOutput kind);
