#!/usr/bin/env bash
# Figures of many runs of the program at once and of refused inputs:
#   scripts/many-runs.sh [BUILD_DIR [ROUNDS [RUNS]]]
# Each round starts RUNS runs (default 24) together on one settings folder:
# half store inline settings as the last-used ones, half bevel with the
# last-used settings into their own outputs (and store them again). It
# prints per round how many succeeded, how many outputs were written, whether
# the last-used file is one whole record and what else the folder holds.
# Then it times the refusal of each input that is not a regular file or is
# larger than its bound, and runs settings_stress (two processes saving
# presets into one library, stores killed part way).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
rounds="${2:-3}"
runs="${3:-24}"
program="$build/bin/edgewright"
quad="$root/examples/quad.obj"

# The argument language cannot carry "-", so the folder's path holds none.
work="$(mktemp -d /tmp/ewmanyXXXXXX)"
trap 'rm -rf "$work"' EXIT
# The private folders of the runs killed below stay in here, not in /tmp.
export TMPDIR="$work"
config="$work/config"
mkdir -p "$config"
"$program" "$quad" --config-dir "$config" --profile "0,0 0.05,0.05" --store-only >/dev/null

for round in $(seq 1 "$rounds"); do
  rm -rf "$work/out" && mkdir -p "$work/out"
  rm -f "$work/go" && mkfifo "$work/go"
  pids=()
  for k in $(seq 1 "$runs"); do
    (
      cat "$work/go" >/dev/null  # the barrier: every run waits for the start
      if ((k % 2 == 0)); then
        exec "$program" "$quad" --config-dir "$config" --profile "0,0 0.0$((k % 9 + 1)),0.05" \
          --store-only
      else
        exec "$program" "$quad" --config-dir "$config" --preset "<< LAST USED >>" \
          -o "$work/out/run$k.obj"
      fi
    ) >"$work/out/log$k.txt" 2>&1 &
    pids+=($!)
  done
  sleep 0.5             # every run is at the barrier
  exec 3>"$work/go"     # opening the FIFO for writing lets them all go
  exec 3>&-
  ok=0
  for pid in "${pids[@]}"; do
    if wait "$pid"; then ok=$((ok + 1)); fi
  done
  outputs=$(find "$work/out" -name 'run*.obj' -size +0 | wc -l)
  record="$config/Quillbrook/EWLastUsed.cfg"
  names=$(grep -c '^NAME ' "$record" || true)
  lines=$(wc -l <"$record")
  last=$(tail -n 1 "$record")
  steps=$(sed -n 's/^STEPS //p' "$record")
  whole=no
  if [[ $names == 1 && $last == "ESP 0" && $lines == $((11 + steps)) ]]; then whole=yes; fi
  others=$(find "$config/Quillbrook" -mindepth 1 ! -name EWPrefs.cfg ! -name EWLastUsed.cfg |
    wc -l)
  echo "round $round: $ok of $runs runs succeeded, $outputs of $((runs - runs / 2)) outputs" \
    "written, last-used file one whole record: $whole, other files in the folder: $others"
  if ((ok != runs)); then grep -h "edgewright:" "$work"/out/log*.txt | sort | uniq -c | head; fi
done

# Refusals, each timed from the start of the program to its exit.
mkfifo "$work/fifo"
mkdir "$work/dir"
echo "v 0 0 0" >"$work/huge.obj" && truncate -s 4097M "$work/huge.obj"
echo "ok" >"$work/long.txt" && truncate -s 17M "$work/long.txt"
refuse() {
  local label="$1"; shift
  local start end status=0
  start=$(date +%s%N)
  "$program" "$@" --config-dir "$config" -o "$work/refused.obj" >/dev/null 2>&1 || status=$?
  end=$(date +%s%N)
  printf '%-28s exit %d in %6.3f s\n' "$label" "$status" "$(echo "($end - $start) / 1000000000" | bc -l)"
}
refuse "mesh /dev/zero" /dev/zero
refuse "mesh FIFO" "$work/fifo"
refuse "mesh folder" "$work/dir"
refuse "mesh of 4 GiB + 1 MiB" "$work/huge.obj"
refuse "script /dev/zero" "$quad" --panel-script /dev/zero
refuse "script FIFO" "$quad" --panel-script "$work/fifo"
refuse "script folder" "$quad" --panel-script "$work/dir"
refuse "script of 17 MiB" "$quad" --panel-script "$work/long.txt"
refuse "preset file /dev/zero" "$quad" --preset X --preset-file /dev/zero
refuse "preset file FIFO" "$quad" --preset X --preset-file "$work/fifo"

# Runs of the program killed (SIGKILL) at a random moment of a store, the
# store being most of a --store-only run: the last-used file must hold one of
# the two records each time, and the next run must work and leave no stray
# file.
kills="${KILLS:-200}"
record="$config/Quillbrook/EWLastUsed.cfg"
store() { "$program" "$quad" --config-dir "$config" --profile "$1" --store-only >/dev/null 2>&1; }
store "0,0 0.02,0.02" && first="$(cat "$record")"
store "0,0 0.03,0.03" && second="$(cat "$record")"
whole=0 next=0 clean=0 finished=0 midstore=0
for k in $(seq 1 "$kills"); do
  if ((k % 2)); then profile="0,0 0.02,0.02"; else profile="0,0 0.03,0.03"; fi
  "$program" "$quad" --config-dir "$config" --profile "$profile" --store-only \
    >/dev/null 2>&1 &
  pid=$!
  sleep "$(printf '0.%03d' $((RANDOM % 40)))"
  kill -KILL "$pid" 2>/dev/null || true
  if wait "$pid" 2>/dev/null; then finished=$((finished + 1)); fi
  text="$(cat "$record")"
  if [[ $text == "$first" || $text == "$second" ]]; then whole=$((whole + 1)); fi
  if [[ -n "$(find "$config/Quillbrook" -name 'EWInter*')" ]]; then midstore=$((midstore + 1)); fi
  if store "0,0 0.02,0.02" && [[ "$(cat "$record")" == "$first" ]]; then next=$((next + 1)); fi
  others=$(find "$config/Quillbrook" -mindepth 1 ! -name EWPrefs.cfg ! -name EWLastUsed.cfg |
    wc -l)
  if ((others == 0)); then clean=$((clean + 1)); fi
done
echo "program kills: $kills runs killed at random ($finished ended before the kill, $midstore" \
  "left an intermediate file): the file whole $whole times, the next run worked $next times" \
  "and left no stray file $clean times"

"$build/bin/settings_stress"
