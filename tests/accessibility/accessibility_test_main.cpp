// Entry point of the accessibility tests: the editor's path comes first
// among the arguments left after GoogleTest's own.
#include <cstdio>

#include <atspi/atspi.h>
#include <gtest/gtest.h>

#include "tests/accessibility/editor_on_bus.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s [gtest options] EDITOR\n", argv[0]);
        return 2;
    }
    EditorOnBus::SetEditorPath(argv[1]);
    if (atspi_init() < 0) {
        std::fprintf(stderr, "Cannot reach the accessibility bus: run inside "
                             "tests/support/on_accessibility_bus.sh\n");
        return 2;
    }
    const int result = RUN_ALL_TESTS();
    atspi_exit();
    return result;
}
