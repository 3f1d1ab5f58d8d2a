#!/usr/bin/env bash
# Takes the README's picture of the main panel: starts an Xvfb of its own,
# opens the program's windowed panel on a sample profile, grabs the window
# and writes docs/panel.png. Run from anywhere after a build:
#   scripts/panel-screenshot.sh [BUILD_DIR] [OUTPUT.png]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
out="${2:-$root/docs/panel.png}"
program="$build/bin/edgewright"
[ -x "$program" ] || { echo "no $program: build first (scripts/build.sh build)" >&2; exit 1; }
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "needs $tool (scripts/install-deps.sh)" >&2; exit 1; }
done

work="$(mktemp -d)"
xvfb=""
panel=""
cleanup() {
  [ -n "$panel" ] && kill "$panel" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A per-user folder whose last-used settings hold a rounded profile of six
# points, and a small preset library.
mkdir -p "$work/config/Quillbrook"
record() {
  printf 'NAME %s\nS_VAR 0\nI_VAR 0\nEDGES 0\nSELFACES 1\nSELBEVELS 0\nSOLOBEVEL 0\n' "$1"
  printf 'FACEPOLYSURF << SOURCE >>\nBEVELPOLYSURF << SOURCE >>\nSTEPS 6\n'
  printf '0 0\n0.02 0.06\n0.06 0.1\n0.12 0.12\n0.18 0.13\n0.25 0.13\nESP 0\n'
}
record "<< LAST USED >>" > "$work/config/Quillbrook/EWLastUsed.cfg"
{ record "Rounded"; record "Soft edge"; } > "$work/config/Quillbrook/EWPresets.cfg"

# The first free display from :90.
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=":$display"
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

"$program" "$root/examples/quad.obj" --config-dir "$work/config" >/dev/null 2>&1 &
panel=$!
window=""
for _ in $(seq 100); do
  window="$(xdotool search --name '^Edgewright 1\.5$' 2>/dev/null | head -n 1 || true)"
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "the panel did not open" >&2; exit 1; }
# Pick the third point, so that the fields show it and the picture every
# colour of the curve's points.
sleep 1
xdotool mousemove --window "$window" 391 193 click 1
sleep 0.5
mkdir -p "$(dirname "$out")"
import -window "$window" "$out"
echo "wrote $out"
