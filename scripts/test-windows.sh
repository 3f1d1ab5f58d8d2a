#!/usr/bin/env bash
# Builds the Windows build and checks it under Wine, headless: the module's
# export table is exactly _mod_descrip, the DLL and the program need no DLL
# beyond the system's own and OpenGL's, every Windows test passes, and the
# README's bevels of the bundled examples give the Linux build's files byte
# for byte, as does a solo bevel with variation of a generated grid.
# scripts/test-windows.sh [WINDOWS_BUILD_DIR [LINUX_BUILD_DIR]]
# [cmake options...]; the Linux build (default build/) must be built.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
win="$(realpath -m "${1:-$root/build-windows}")"; [ $# -gt 0 ] && shift
linux="$(realpath -m "${1:-$root/build}")"; [ $# -gt 0 ] && shift
"$root/scripts/build-windows.sh" "$win" "$@"
objdump=x86_64-w64-mingw32-objdump

# The export table: the names between the name table's header and the blank line after it.
exports="$($objdump -p "$win/bin/edgewright.dll" |
  sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | sed -n 's/^\s*\[ *[0-9]*\] //p')"
if [ "$exports" != "_mod_descrip" ]; then
  echo "edgewright.dll exports: ${exports:-nothing}; expected _mod_descrip alone" >&2
  exit 1
fi
allowed='^(KERNEL32|USER32|ADVAPI32|msvcrt|OPENGL32)\.dll$'
for file in "$win/bin/edgewright.dll" "$win/bin/edgewright.exe"; do
  extra="$($objdump -p "$file" | sed -n 's/^\s*DLL Name: //p' | grep -Eiv "$allowed" || true)"
  if [ -n "$extra" ]; then
    echo "$(basename "$file") needs DLLs beyond the system's: $extra" >&2
    exit 1
  fi
done

# One Wine server for the whole run: the cases start and end Wine processes
# by the hundred, and a server that shuts down as one case ends can drop the
# connection of the next case that starts. The first program after it starts
# Wine's own services, which then live as long as the server: they are
# started here, away from the output that ctest reads of each case, which
# they would otherwise hold open to the end.
export WINEPREFIX="$win/wineprefix"
"$root/scripts/wine-run.sh" "$win/bin/edgewright.exe" --help >/dev/null
wineserver -w
wineserver -p
"$root/scripts/wine-run.sh" "$win/bin/edgewright.exe" --help </dev/null >/dev/null 2>&1
out="$(mktemp -d)"
trap 'wineserver -k 2>/dev/null || true; rm -rf "$out"' EXIT

# A case whose Wine process fails to start (seen rarely under load, with no
# output of the program at all) is run again, up to three times in all; a
# case that fails in the program fails every time.
jobs="$(nproc)"; [ "$jobs" -gt 8 ] && jobs=8
ctest --test-dir "$win" --output-on-failure -j"$jobs" --repeat until-pass:3

# The README's commands, run by both builds from the checkout's top folder.
run_both() {
  local name="$1"; shift
  (cd "$root" && "$linux/bin/edgewright" "$@" -o "$out/$name.linux.obj" >/dev/null)
  (cd "$root" && "$root/scripts/wine-run.sh" "$win/bin/edgewright.exe" "$@" \
     -o "$out/$name.windows.obj" >/dev/null)
  if ! cmp "$out/$name.linux.obj" "$out/$name.windows.obj"; then
    echo "$name: the Windows build's output differs from the Linux build's" >&2
    exit 1
  fi
  echo "$name: the same $(wc -c <"$out/$name.linux.obj") bytes from both builds"
}
run_both cube examples/cube.obj --select-polygons 2 --profile "0,0 0.2,0.1 0.3,0.3"
run_both plate3x3 examples/plate3x3.obj --profile "0,0 0.05,0.02 0.1,0.1"
run_both surfaces examples/surfaces.obj --select-polygons surface:Red --solo \
  --profile "0,0 0.1,0.1" --bevel-surface Trim
run_both quad examples/quad.obj --preset Wide --preset-file examples/presets.cfg --scale 2
# A larger mesh with drawn variation: every coordinate written goes through
# both builds' number formatting.
if [ -x "$linux/bin/make_grid" ]; then
  "$linux/bin/make_grid" 100 "$out/grid.obj"
  run_both grid "$out/grid.obj" --solo --outer --profile "0,0 0.05,0.02 0.1,0.1" \
    --inset-var 0.01 --shift-var 0.02 --seed 7
fi
