// Reading the command line, and the texts of --help and --version.
#include "app/command_line.h"

#include "app/version.h"

namespace {

// Structure only: lead bytes, continuation bytes, no overlong forms, no
// surrogates, nothing past U+10FFFF.
bool IsUtf8(const std::string& text)
{
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        unsigned int low = 0x80, high = 0xBF;  // allowed range of the first continuation byte
        if (lead < 0x80) {
            length = 1;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            // Only the first continuation byte can have a narrower range. After E0 it starts at
            // A0, so the overlong E0 80 80 fails; after ED it ends at 9F, which shuts out the
            // surrogates, ED A0 80 onwards.
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            // 80 to BF cannot lead, C0 and C1 could only begin overlong forms, and F5 and up would
            // pass U+10FFFF.
            return false;
        }
        // Keeps the loop below inside the text: one that ends in E2 82 has 2 bytes left where 3
        // are needed, and fails here.
        if (text.size() - i < length)
            return false;
        for (size_t k = 1; k < length; ++k) {
            const auto byte = static_cast<unsigned char>(text[i + k]);
            const unsigned int min = k == 1 ? low : 0x80, max = k == 1 ? high : 0xBF;
            if (byte < min || byte > max)
                return false;
        }
        i += length;
    }
    return true;
}

CommandLine Refuse(const std::string& problem)
{
    CommandLine refused;
    refused.action = CommandLine::Action::Refuse;
    refused.problem = problem;
    return refused;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments)
{
    // The first of --help and --version is the one answered.
    auto answer = CommandLine::Action::StartEditor;
    bool optionsEnded = false;
    std::vector<std::string> files;
    for (const std::string& argument : arguments) {
        // A file name is the bytes the system has, UTF-8 or not (names from
        // old USB sticks and archives); an option is text. No system names
        // a file with a NUL in it: it stands for an argument that could not
        // be read as text at all (see command_line_arguments_windows.cpp).
        const bool isOption = !optionsEnded && argument.size() > 1 && argument[0] == '-';
        if ((isOption && !IsUtf8(argument)) || argument.find('\0') != std::string::npos)
            return Refuse("an argument is not UTF-8 text");
        if (!isOption) {
            files.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "--version") {
            if (answer == CommandLine::Action::StartEditor)
                answer = argument == "--help" ? CommandLine::Action::ShowHelp
                                              : CommandLine::Action::ShowVersion;
        } else {
            return Refuse("unknown option " + argument);
        }
    }

    CommandLine result;
    result.action = answer;
    if (answer != CommandLine::Action::StartEditor || files.empty())
        return result;
    if (files.size() > 1)
        return Refuse("only one file can be opened at a time");
    if (files.front().empty())
        return Refuse("the file name is empty");
    result.fileToOpen = files.front();
    return result;
}

std::string UsageText(const std::string& programName)
{
    return "Usage: " + programName + " [FILE]\n"
           "Starts the " + kProductName + " editor with the program in FILE\n"
           "(a .tvl file), or with an empty program when no file is given.\n"
           "\n"
           "  --help     show this help and exit\n"
           "  --version  show the version and exit\n"
           "  --         treat the arguments that follow as file names\n";
}

std::string VersionText()
{
    return std::string(kProductName) + " " + kProductVersion + "\n";
}
