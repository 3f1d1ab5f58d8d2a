#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each on its committed corpus for a
# fixed time, PARALLEL targets at a time; fails when any target finds
# anything. New inputs go to a work corpus in the build tree, findings to
# build-fuzz/fuzz-findings/.
#   scripts/fuzz.sh [SECONDS-PER-TARGET [PARALLEL [TARGET...]]]
# Defaults: 20 seconds, one target per core. With EW_FUZZ_KEEP_GOING=1 each
# target runs in libFuzzer's fork mode and goes on after a finding (for long
# runs, see scripts/fuzz-long.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-20}"
parallel="${2:-$(nproc)}"
shift $(( $# > 2 ? 2 : $# ))
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(arguments preset_record preset_library preferences obj_reader
                                    bevel_command panel_script)
build="${EW_FUZZ_BUILD:-$root/build-fuzz}"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DEW_FUZZ=ON -DEW_BUILD_TESTS=OFF -DEW_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target ew_fuzz_targets

dictionary() {
  case "$1" in
    arguments) echo "$root/fuzz/dict/arguments.dict" ;;
    preset_record|preset_library|preferences) echo "$root/fuzz/dict/settings.dict" ;;
    obj_reader) echo "$root/fuzz/dict/obj.dict" ;;
    panel_script) echo "$root/fuzz/dict/panel_script.dict" ;;
  esac
}

logs="$build/fuzz-logs"
findings="$build/fuzz-findings"
mkdir -p "$logs" "$findings"

run_target() {
  local name="$1" work="$build/fuzz-work/$1" dict
  mkdir -p "$work"
  dict="$(dictionary "$name")"
  local options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096
                 -print_final_stats=1 -artifact_prefix="$findings/$name-")
  [ -n "$dict" ] && options+=(-dict="$dict")
  [ "${EW_FUZZ_KEEP_GOING:-0}" = 1 ] &&
    options+=(-fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
  rm -f "$findings/$name-"*
  # The work corpus first: new inputs are written there, never into fuzz/.
  if "$build/bin/fuzz_$name" "${options[@]}" "$work" "$root/fuzz/corpus/$name" \
       >"$logs/$name.log" 2>&1 && ! compgen -G "$findings/$name-*" >/dev/null; then
    echo "ok $name"
  else
    echo "FAILED $name (see $logs/$name.log)"
  fi
}

export -f run_target dictionary
export root build seconds logs findings
printf '%s\n' "${targets[@]}" | xargs -P "$parallel" -I{} bash -c 'run_target {}' | tee "$logs/results"

# One line per target: executions, speed, coverage and features reached.
printf '%-16s %12s %9s %7s %7s %6s\n' target executions exec/s cov ft corpus
for name in "${targets[@]}"; do
  log="$logs/$name.log"
  # Status lines: "#N  NEW cov: ..." in one process, "#N: cov: ..." in fork mode.
  last="$(grep -E '^#[0-9]+:?[[:space:]]' "$log" | grep ' cov: ' | tail -1 || true)"
  execs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
  [ -n "$execs" ] || execs="$(sed -n 's/^#\([0-9]*\).*/\1/p' <<<"$last")"
  speed="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)"
  [ -n "$speed" ] || speed="$(sed -n 's/.* exec\/s:\{0,1\} \([0-9]*\).*/\1/p' <<<"$last")"
  cov="$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")"
  ft="$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")"
  corp="$(sed -n 's/.* corp: \([0-9]*\).*/\1/p' <<<"$last")"
  printf '%-16s %12s %9s %7s %7s %6s\n' "$name" "${execs:--}" "${speed:--}" "${cov:--}" \
    "${ft:--}" "${corp:--}"
done

if grep -q '^FAILED' "$logs/results"; then
  echo "fuzzing found something:" >&2
  for log in "$logs"/*.log; do
    grep -q -E 'ERROR|FINDING|Test unit written' "$log" || continue
    echo "== $log" >&2
    grep -E 'FINDING|ERROR|SUMMARY|Test unit written' "$log" | head -10 >&2
  done
  exit 1
fi
