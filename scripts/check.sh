#!/usr/bin/env bash
# The quick check while editing: builds the normal tree and runs its unit
# and GUI tests. It installs nothing and leaves out what `make test` adds
# (sanitizer and fuzz builds, the exhaustive round trip of time values, the
# package checks, the full-size transmission labelled
# "long_not_under_sanitizers", and the transmission at other refresh rates
# and without a frame clock labelled "other_clocks"). Exits non-zero when anything fails.
set -uo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1

# GUI tests run on a virtual display of their own under openbox, as in
# `make test`.
display=("$PWD/tests/support/on_own_display.sh" --screen 1280x1024 --)

# What the tests below run, and nothing more: the benchmarks and the
# screenshot maker are built by `make test`.
targets=(tavlin tavlin_unit_tests tavlin_gui_tests tavlin_accessibility_tests window_census)

# Each stage's time, beside the machine's load, which others share.
stage_start=$SECONDS
stage_done() {
    echo "    $1 in $((SECONDS - stage_start)) s (load $(cut -d' ' -f1-3 /proc/loadavg))"
    stage_start=$SECONDS
}

mkdir -p build
echo "=== Building normal"
cmake -S . -B build/normal -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVLIN_WERROR=ON \
    -DTAVLIN_PCH=ON >build/normal.log 2>&1 &&
    cmake --build build/normal -j "$jobs" --target "${targets[@]}" >>build/normal.log 2>&1 ||
    { cat build/normal.log; echo "FAILED: normal (build)"; exit 1; }
stage_done "built"

echo "=== Testing normal"
(cd build/normal &&
    "${display[@]}" ctest --output-on-failure -j "$jobs" -LE 'exhaustive|package|long|other_clocks') ||
    { echo "FAILED: normal"; exit 1; }
stage_done "tested"
