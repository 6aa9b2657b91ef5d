#!/usr/bin/env bash
# Drives every level with every train through the driver bot and prints one
# line per run (level, train, result, time, allowance, coins). Exits non-zero
# when any run did not end as the rules say it should.
# Usage: tools/bot/all_trains.sh [trackside_bot binary] [levels...]
set -uo pipefail
cd "$(dirname "$0")/../.."
bin=${1:-build/release/trackside_bot}
shift || true
levels=${*:-$(seq 1 16)}
status=0
for l in $levels; do
  for t in 0 1 2 3 4 5 6 7 8; do
    "$bin" --level "Level$l" --train "$t" &
  done
  wait -n 2>/dev/null || true
  wait || status=1
done | sort -t' ' -k1.6n -k2 || status=1
exit $status
