#!/usr/bin/env bash
# Installs what is needed, then builds and runs every test twice: in a normal
# build and under AddressSanitizer and UndefinedBehaviorSanitizer. Extra
# arguments go to both configurations (CI passes -DEW_WERROR=ON).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
jobs="$(nproc)"

"$root/scripts/build.sh" "$root/build" "$@"
ctest --test-dir "$root/build" --output-on-failure -j"$jobs"

"$root/scripts/build.sh" "$root/build-asan" -DEW_SANITIZE=ON -DEW_BUILD_BENCH=OFF "$@"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$root/build-asan" --output-on-failure -j"$jobs"
