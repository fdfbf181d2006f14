#!/usr/bin/env bash
# Builds for 64-bit Windows with Debian's mingw-w64 cross compiler, from the
# same CMake project through a toolchain file, into build/windows: the
# editor (tavlin.exe), its installer and zip, and the programs the tests
# under Wine run.
set -euo pipefail
cd "$(dirname "$0")/.."

prefixes=$(scripts/windows-deps.sh | tail -n 1)
mkdir -p build
cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_PREFIX_PATH="$prefixes" -DCMAKE_BUILD_TYPE=Release -DTAVLIN_WERROR=ON \
    >build/windows.log 2>&1 || { cat build/windows.log; exit 1; }
cmake --build build/windows -j 2 >>build/windows.log 2>&1 || { cat build/windows.log; exit 1; }
echo "Built for Windows in build/windows:"
ls -l build/windows/app/tavlin.exe build/windows/tavlin-*-windows-x64-setup.exe build/windows/tavlin-*-windows-x64.zip
