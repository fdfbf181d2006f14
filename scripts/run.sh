#!/usr/bin/env bash
# Builds a Release editor and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ -DTAVLIN_TESTS=OFF >/dev/null
cmake --build build/release -j "$(nproc)"

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "The editor is a desktop program and needs a display, but none is set (DISPLAY is empty)." >&2
    echo "Start it from a desktop session, or try it on a virtual display:" >&2
    echo "    xvfb-run -a build/release/app/tavlin" >&2
    exit 1
fi
exec build/release/app/tavlin
