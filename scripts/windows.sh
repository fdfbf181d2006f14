#!/usr/bin/env bash
# Builds for 64-bit Windows with Debian's mingw-w64 cross compiler, from the
# same CMake project through a toolchain file, into build/windows. Today
# that is the display-free libraries and their unit tests.
set -euo pipefail
cd "$(dirname "$0")/.."

prefixes=$(scripts/windows-deps.sh | tail -n 1)
mkdir -p build
cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_PREFIX_PATH="$prefixes" -DCMAKE_BUILD_TYPE=Release -DTAVLIN_WERROR=ON -DTAVLIN_GUI=OFF \
    >build/windows.log 2>&1 || { cat build/windows.log; exit 1; }
cmake --build build/windows -j 2 >>build/windows.log 2>&1 || { cat build/windows.log; exit 1; }
echo "Built for Windows in build/windows"
