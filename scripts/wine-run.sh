#!/usr/bin/env bash
# Runs one Windows program of a Windows build under Wine, headless: no
# display, no debug output, and a Wine prefix of the build's own
# (BUILD_DIR/wineprefix, made on first use) so that the user's own is never
# touched. scripts/wine-run.sh PROGRAM.exe [ARGS...]
set -euo pipefail
program="$1"; shift
bin="$(cd "$(dirname "$program")" && pwd)"
build="$bin"
while [ "$build" != / ] && [ ! -f "$build/CMakeCache.txt" ]; do build="$(dirname "$build")"; done
[ "$build" = / ] && build="$bin"
export WINEPREFIX="${WINEPREFIX:-$build/wineprefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
unset DISPLAY WAYLAND_DISPLAY
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  # Several programs may start at once on a fresh prefix: one makes it.
  (flock 9; [ -f "$WINEPREFIX/system.reg" ] || { wineboot -i >/dev/null 2>&1; wineserver -w; }) \
    9>"$WINEPREFIX.lock"
fi
exec wine "$program" "$@"
