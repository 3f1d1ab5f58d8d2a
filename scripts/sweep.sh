#!/usr/bin/env bash
# Bevels every OBJ file given (or found under the folders given) all-selected
# with --clamp, in Group and in Solo form, with a profile of three points
# sized to each mesh (insets 1% and 2% of its box's diagonal), and prints one
# line per file and form (a file bevel_check cannot read gets a fixed
# profile, for the program to refuse): the program's exit status and what bevel_check
# finds in the result, or, for a file the program refuses, whether it exits
# with status 3 and names the file. Run after a build into build/:
#   bash scripts/sweep.sh [--no-clamp] MODEL.obj FOLDER ...
# (--no-clamp: the same runs without --clamp, to compare).
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="$root/build/bin"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

clamp=(--clamp)
if [ "${1:-}" = "--no-clamp" ]; then clamp=(); shift; fi

files=()
for arg in "$@"; do
  if [ -d "$arg" ]; then
    while IFS= read -r -d '' f; do files+=("$f"); done < <(find "$arg" -iname '*.obj' -print0 | sort -z)
  else
    files+=("$arg")
  fi
done

failures=0
for f in "${files[@]}"; do
  name="$(basename "$f")"
  read -r largest profile < <("$bin/bevel_check" --profile "$f" 2>/dev/null || echo "0.2 0,0 0.1,0.05 0.2,0.1")
  for form in group solo; do
    out="$work/out.obj"
    rm -f "$out"
    "$bin/edgewright" "$f" --select-polygons all --profile "$profile" "--$form" "${clamp[@]}" \
      --config-dir "$work" -o "$out" >"$work/stdout" 2>"$work/stderr"
    status=$?
    if [ "$status" -eq 0 ]; then
      line="$("$bin/bevel_check" "$f" "$out" "$largest")" || failures=$((failures + 1))
    elif [ "$status" -eq 3 ] && grep -qF "$f" "$work/stderr"; then
      line="refused: $(head -c 160 "$work/stderr" | head -1)"
    else
      line="FAIL  exit $status: $(head -c 160 "$work/stderr" | head -1)"
      failures=$((failures + 1))
    fi
    printf '%-28s %-5s %s\n' "$name" "$form" "$line"
  done
done
echo "$failures failed"
[ "$failures" -eq 0 ]
