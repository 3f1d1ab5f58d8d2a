#!/usr/bin/env bash
# Runs every fuzz target for a long time, PARALLEL at a time, each going on
# after a finding; findings land in build-fuzz/fuzz-findings/, the grown
# corpora in build-fuzz/fuzz-work/ and the logs with a summary table in
# build-fuzz/fuzz-logs/.
#   scripts/fuzz-long.sh [HOURS-PER-TARGET [PARALLEL [TARGET...]]]
# Defaults: 1 hour, 6 targets at a time.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
hours="${1:-1}"
parallel="${2:-6}"
shift $(( $# > 2 ? 2 : $# ))
seconds="$(awk -v h="$hours" 'BEGIN { printf "%d", h * 3600 }')"
EW_FUZZ_KEEP_GOING=1 exec "$root/scripts/fuzz.sh" "$seconds" "$parallel" "$@"
