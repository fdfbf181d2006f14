#!/usr/bin/env bash
# The folder check (scripts/check-folders.sh) passes a tree that keeps the
# rule, and fails, naming the file, each tree that breaks it.
set -uo pipefail
check=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0

# tree NAME: a small tree that keeps the rule, in $scratch/NAME.
tree() {
    mkdir -p "$scratch/$1/app" "$scratch/$1/file" "$scratch/$1/tests/app" "$scratch/$1/program" \
        "$scratch/$1/editor" "$scratch/$1/week"
    printf '#include "app/main_frame.h"\n' >"$scratch/$1/app/main.cpp"
    printf '#include "app/main_frame.h"\n' >"$scratch/$1/tests/app/main_frame_test.cpp"
    printf '#include "window/program_window.h"\n' >"$scratch/$1/file/file_commands.cpp"
    printf 'target_sources(tavlin_app PRIVATE main.cpp)\n' >"$scratch/$1/app/CMakeLists.txt"
    printf 'add_library(tavlin_file STATIC file_commands.cpp)\n' >"$scratch/$1/file/CMakeLists.txt"
    printf '#include <vector>\n#include "timevalue/time_rtc.h"\n' >"$scratch/$1/program/program.h"
    printf '#include <wx/panel.h>\n#include "program/program.h"\n' >"$scratch/$1/editor/trigger_rtc.h"
    printf '#include "file/picture_file.h"\n#include "editor/trigger_rtc.h"\n' \
        >"$scratch/$1/week/week_chart.cpp"
}

# expect NAME STATUS TEXT: the check of the tree exits with STATUS and says TEXT.
expect() {
    local output status
    output=$("$check" "$scratch/$1")
    status=$?
    if [ "$status" -ne "$2" ] || ! grep -qF "$3" <<<"$output"; then
        echo "FAILED: $1: exit $status, expected $2 with '$3'; said: $output"
        failed=1
    fi
}

tree kept
expect kept 0 "folders depend one way"

tree included
printf '#include <vector>\n  #  include "app/main_frame.h"\n' >>"$scratch/included/file/file_commands.cpp"
expect included 1 "includes app/: ./file/file_commands.cpp:3:"

tree added
printf 'if(TARGET tavlin_wx)\n    target_sources( tavlin_app PRIVATE file_commands.cpp)\nendif()\n' \
    >>"$scratch/added/file/CMakeLists.txt"
expect added 1 "adds to tavlin_app: ./file/CMakeLists.txt:3:"

# The core below the panels: a header of editor/ in program/.
tree core_includes_editor
printf '#include "editor/trigger_rtc.h"\n' >>"$scratch/core_includes_editor/program/program.h"
expect core_includes_editor 1 "includes editor/: ./program/program.h:3:"

# A folder after another of its level: week/ may include file/, not file/ week/.
tree file_includes_week
printf '#include "week/week_chart.h"\n' >>"$scratch/file_includes_week/file/file_commands.cpp"
expect file_includes_week 1 "includes week/: ./file/file_commands.cpp:2:"

tree core_includes_toolkit
printf '#include <wx/string.h>\n' >>"$scratch/core_includes_toolkit/program/program.h"
expect core_includes_toolkit 1 "includes the toolkit: ./program/program.h:3:"

exit $failed
