#!/usr/bin/env bash
# Builds for Windows (scripts/windows.sh) and runs the unit tests under Wine,
# in a Wine prefix of its own on a virtual display of its own. Exits with the
# test program's exit code.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/windows.sh
start=$SECONDS
status=0
tests/support/on_own_display.sh --no-window-manager -- \
    tests/support/wine_run.sh "$PWD/build/windows/wine-prefix" build/windows/tests/tavlin_unit_tests.exe ||
    status=$?
echo "Unit tests under Wine: exit code $status, $((SECONDS - start)) s with a fresh Wine prefix"
exit "$status"
