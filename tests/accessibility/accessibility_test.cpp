// What a screen reader hears of the editor, read through the accessibility
// bus from the running program: roles, names, states and values of its
// controls, and the announcements of a transmission.
#include <cstdio>
#include <fstream>
#include <iostream>

#include <gtest/gtest.h>

#include "file/program_file_writer.h"
#include "tests/accessibility/editor_on_bus.h"

namespace {

const char kMainTitle[] = "Tavlin - Programmer Timer v2";

// A program file of this test's own, removed afterwards.
class ProgramFile {
public:
    explicit ProgramFile(const Program& program)
    {
        char pattern[] = "/tmp/tavlin-accessibility-program-XXXXXX.tvl";
        const int fd = mkstemps(pattern, 4);
        EXPECT_GE(fd, 0);
        close(fd);
        m_path = pattern;
        std::ofstream(m_path, std::ios::binary) << FormatProgramFile(program);
    }
    ~ProgramFile() { std::remove(m_path.c_str()); }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

std::string Describe(const Accessible& object)
{
    std::string states;
    for (const std::string& state : object.States())
        states += state + ",";
    return object.Role() + " '" + object.Name() + "' [" + states + "] value '" +
           object.ValueText() + "' desc '" + object.Description() + "'";
}

}  // namespace

TEST(AccessibilityBus, EditorShowsItsTree)
{
    ProgramFile file({{6 * 3'600'000, 0xFE, {{true, 90'000}, {false, 60'000}}},
                      {9 * 3'600'000 + 15 * 60'000, 0x3E, {}}});
    EditorOnBus editor({file.Path()});
    Accessible window = editor.Window(kMainTitle);
    ASSERT_TRUE(window);
    for (const Accessible& object : window.Tree())
        std::cout << Describe(object) << "\n";
}
