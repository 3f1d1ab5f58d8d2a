#!/usr/bin/env bash
# Installs what is needed, builds, and bevels the top of the bundled cube: the result is
# out/cube-beveled.obj.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build"
mkdir -p "$root/out"
"$root/build/bin/edgewright" "$root/examples/cube.obj" --select-polygons 2 \
  --profile "0,0 0.2,0.1 0.3,0.3" \
  -o "$root/out/cube-beveled.obj"
echo "Wrote $root/out/cube-beveled.obj"
