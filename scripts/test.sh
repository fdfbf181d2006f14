#!/usr/bin/env bash
# Builds and runs every test: the fuzz targets for a bounded time, the
# threaded GUI tests under ThreadSanitizer, the AddressSanitizer build, the
# normal build, and last the Windows build with its tests under Wine (its
# libraries are built once into a cache outside the clone). Exits non-zero
# when anything fails.
set -uo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test || exit 1

jobs=$(nproc)
export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="suppressions=$PWD/tests/support/tsan.supp:halt_on_error=1:second_deadlock_stack=1"

# GUI tests run on a virtual display of their own with the openbox window
# manager, so focus, decorations and the close box behave as on a desktop.
# (The layout tests start further displays of their own: at other scales,
# and one without a window manager for the design sizes.)
display=("$PWD/tests/support/on_own_display.sh" --screen 1280x1024 --)

failed=()

# build NAME TARGET [cmake options...]: an empty TARGET builds everything.
build() {
    local name=$1 target=$2; shift 2
    echo "=== Building $name"
    cmake -S . -B "build/$name" -DCMAKE_CXX_COMPILER=clang++ -DTAVLIN_WERROR=ON "$@" >"build/$name.log" 2>&1 &&
        cmake --build "build/$name" -j "$jobs" ${target:+--target "$target"} >>"build/$name.log" 2>&1 ||
        { cat "build/$name.log"; return 1; }
}

# check_some NAME TARGET TESTS [cmake options...]: builds TARGET (or all)
# and runs the tests whose names match the TESTS pattern (or all).
check_some() {
    local name=$1 target=$2 tests=$3; shift 3
    if build "$name" "$target" "$@"; then
        echo "=== Testing $name"
        (cd "build/$name" && "${display[@]}" ctest --output-on-failure -j "$jobs" ${tests:+-R "$tests"} ${ctest_args:-}) ||
            failed+=("$name")
    else
        failed+=("$name (build)")
    fi
}

check() {
    local name=$1; shift
    check_some "$name" "" "" "$@"
}

mkdir -p build
check fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVLIN_FUZZ=ON
# Only the screen programmer runs a thread of its own; its GUI tests run
# under ThreadSanitizer.
check_some tsan tavlin_gui_tests '^ScreenProgrammer' -DCMAKE_BUILD_TYPE=Debug -DTAVLIN_SANITIZE=thread
# The exhaustive round trip of time values runs once, in the normal build,
# and so does the full-size transmission, which needs the editor at full
# speed (tests/CMakeLists.txt).
ctest_args="-LE exhaustive|not_under_sanitizers" check asan -DCMAKE_BUILD_TYPE=Debug -DTAVLIN_SANITIZE=address -DCMAKE_CXX_FLAGS=-O1
# As `make check` builds it, so that the two share the tree.
check normal -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVLIN_PCH=ON
echo "=== Building and testing windows"
scripts/windows-test.sh || failed+=(windows)

if [[ ${#failed[@]} -gt 0 ]]; then
    echo "FAILED: ${failed[*]}"
    exit 1
fi
