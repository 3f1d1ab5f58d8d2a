#!/usr/bin/env bash
# Makes the README's gallery: runs the program on bundled examples with
# --render and writes the pictures to docs/gallery/. Each command is the one
# the README shows under its picture; they run from the checkout's top
# folder with a per-user folder of their own. Run after a build:
#   scripts/gallery.sh [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
program="$build/bin/edgewright"
[ -x "$program" ] || { echo "no $program: build first (scripts/build.sh build)" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$root/docs/gallery"
cd "$root"

run() {
  echo "build/bin/edgewright $*"
  "$program" "$@" >/dev/null
}

# A plate with a rounded profile in Group form: the inner 3 x 3 block rises
# on a quarter round as one piece.
run examples/plate5x5.obj --select-polygons group:middle --group \
  --profile "0,0 0.0134,0.1 0.0536,0.1932 0.117,0.2598 0.2,0.3 0.3,0.3" \
  --render docs/gallery/rounded-plate.png --render-size 640x480

# Panel lines with Solo and Outer: every seam keeps its outline and gets a
# raised lip of its own.
run examples/hull_panels.obj --select-polygons surface:Seam --solo --outer \
  --profile "0,0 0.01,-0.02 0.02,-0.03" \
  --render docs/gallery/panel-lines.png --render-size 640x480

# A stepped profile with random variation, the same on every run by its seed.
run examples/plate5x5.obj --solo --profile "0,0 0,0.2 0.1,0.2 0.1,0.4 0.2,0.4 0.2,0.6" \
  --inset-var 0.03 --shift-var 0.15 --seed 7 \
  --render docs/gallery/stepped-blocks.png --render-size 640x480 --render-view all

# A textured model: the crate's top sunk into a tray, before and after.
run examples/crate.obj --select-polygons 4 --profile "0,0 0.15,0 0.2,-0.1 0.35,-0.1" \
  --render docs/gallery/crate-after.png --render-before docs/gallery/crate-before.png \
  --render-size 640x480 --render-view all

echo "wrote $(ls docs/gallery/*.png | wc -l) pictures in docs/gallery/"
