#!/usr/bin/env bash
# Builds for Windows (scripts/windows.sh) and tests the result under Wine,
# each part in a Wine prefix of its own on a virtual display of its own:
# the program's imports, the unit tests, and the installed editor as a user
# meets it. Exits non-zero when anything fails.
set -uo pipefail
cd "$(dirname "$0")/.."

scripts/windows.sh || exit 1
build=$PWD/build/windows

# The Linux editor, whose saved files the Windows editor's must equal: the
# normal build's, which `make test` has just built (configured here as
# `make check` and `make test` configure it).
linux=$PWD/build/normal
if [[ ! -f $linux/CMakeCache.txt ]]; then
    scripts/install-deps.sh test || exit 1
    cmake -S . -B "$linux" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVLIN_PCH=ON \
        -DTAVLIN_WERROR=ON \
        >build/normal.log 2>&1 || { cat build/normal.log; exit 1; }
fi
# And the transmission benchmark, which drives the Windows editor's screen
# programmer beside a reference, both read by the same light sensor.
cmake --build "$linux" -j "$(nproc)" --target tavlin transmission_benchmark >>build/normal.log 2>&1 ||
    { cat build/normal.log; exit 1; }
failed=()
# Wine's menu builder is off in every prefix the tests make; what it would
# write lands here.
menus_before=$(mktemp)
trap 'rm -f "$menus_before"' EXIT

# step NAME COMMAND...: runs one part, timed, and notes a failure.
step() {
    local name=$1 start=$SECONDS status=0
    shift
    echo "=== Windows: $name"
    "$@" || status=$?
    echo "=== Windows: $name: exit code $status, $((SECONDS - start)) s"
    [[ $status -eq 0 ]] || failed+=("$name")
}

step "tavlin.exe needs only Windows' own DLLs" tests/windows/system_dlls_only.sh "$build/app/tavlin.exe"
step "unit tests under Wine" tests/support/on_own_display.sh --no-window-manager -- \
    tests/support/wine_run.sh "$build/wine-prefix" "$build/tests/tavlin_unit_tests.exe"
# Keys go to the focused window: under a window manager, as on a desktop.
step "the installed editor under Wine" tests/support/on_own_display.sh --screen 1280x1024 -- \
    tests/windows/installed_editor_test.sh "$(ls "$build"/tavlin-*-windows-x64-setup.exe)" \
    "$build/tests/windows/window_texts.exe" "$linux/app/tavlin" "$PWD/tests/file/fixtures" \
    "$build/wine-prefix-installed"
# Every wait of the test is bounded; the whole of it too, by far more than
# its half minute here.
step "setup and uninstall beside a running editor and an earlier install, under Wine" \
    timeout 600 tests/support/on_own_display.sh --screen 1280x1024 -- \
    tests/windows/installer_test.sh "$(ls "$build"/tavlin-*-windows-x64-setup.exe)" \
    "$build/tests/windows/window_texts.exe" "$build/wine-prefix-installer"
# A test: the run ends "Programming...Done" and the screen decodes exactly;
# its figures are printed beside the Win32 reference's, run in the same Wine.
# The Wine prefix's server writes the registry every 30 s and holds up every
# Wine program while it does, so Start is pressed once it has (see
# tests/programmer/wine_editor.h).
step "a full transmission from the Wine window, beside a reference" \
    env GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 timeout 900 \
    tests/support/on_own_display.sh --screen 1280x1024 -- \
    "$linux/tests/programmer/transmission_benchmark" --wine "$build/app/tavlin.exe" \
    "$build/tests/windows/window_texts.exe" \
    --wine-reference "$build/tests/programmer/reference_transmitter.exe" --check

# A test: runs whose panel was covered or moved half off the screen for 1 s
# end "Programming...Failed" with their reason.
step "runs with the panel hidden from the Wine window end Failed, with why" \
    env GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 timeout 600 \
    tests/support/on_own_display.sh --screen 1280x1024 -- \
    "$linux/tests/programmer/transmission_benchmark" --wine "$build/app/tavlin.exe" \
    "$build/tests/windows/window_texts.exe" --hidden

# left_in_home: fails when the run wrote desktop-menu entries of Wine's into
# the home folder.
left_in_home() {
    local left
    left=$(find "$HOME/.local/share/applications/wine" "$HOME/.config/menus/applications-merged" \
        -newer "$menus_before" \( -path '*/applications/wine*' -o -name 'wine-*' \) 2>/dev/null)
    [[ -z $left ]] || { echo "left by the run:"$'\n'"$left"; return 1; }
}
step "the tests leave no Wine menu entries in the home folder" left_in_home

if [[ ${#failed[@]} -gt 0 ]]; then
    echo "FAILED under Wine: ${failed[*]}"
    exit 1
fi
