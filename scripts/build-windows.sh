#!/usr/bin/env bash
# Cross-compiles the Windows build with mingw-w64: the module edgewright.dll,
# the program edgewright.exe and the tests that need no window, into
# BUILD_DIR/bin (default build-windows/): scripts/build-windows.sh [BUILD_DIR]
# [cmake options...]. Run the tests under Wine with
# ctest --test-dir BUILD_DIR (scripts/wine-run.sh runs each program).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="${1:-$root/build-windows}"
[ $# -gt 0 ] && shift
"$root/scripts/install-deps.sh"
jobs="$(nproc)"
[ "$jobs" -gt 8 ] && jobs=8
cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" "$@" >/dev/null
cmake --build "$dir" -j"$jobs"
