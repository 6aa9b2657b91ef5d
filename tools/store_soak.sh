#!/usr/bin/env bash
# Kill -9 soak of the save store: a writer saves increasing values as fast as
# it can and is killed at a random moment, N times over; after every kill the
# file must pass PRAGMA integrity_check, open without being set aside, and hold
# every value the writer reported saved.
#
#   tools/store_soak.sh [N] [DIR]     (default 2000 cycles in a fresh temp folder)
#
# Uses the sanitizer build's store writer (built here if missing).
set -euo pipefail
cd "$(dirname "$0")/.."
cycles=${1:-2000}
dir=${2:-$(mktemp -d /tmp/trackside-soak-XXXXXX)}
mkdir -p "$dir"
writer=build/test/tests/ts_store_writer
if [ ! -x "$writer" ]; then
  cmake --preset test >/dev/null
  cmake --build build/test -j4 --target ts_store_writer
fi
store="$dir/prefs.db"
last=0 lost=0 bad=0 moved=0 mid=0
start=$(date +%s)
for ((i = 1; i <= cycles; i++)); do
  out="$dir/out"
  "$writer" count "$store" >"$out" 2>/dev/null &
  pid=$!
  # 0..40 ms after the start: some kills land while the store opens, most mid-write.
  sleep "0.0$(printf '%02d' $((RANDOM % 40)))"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  reported=$(grep -E '^[0-9]+$' "$out" | tail -n 1 || true)
  if [ -n "$reported" ]; then
    mid=$((mid + 1))
    last=$reported
  fi
  read -r _ integrity counter label < <("$writer" check "$store")
  if [ "$integrity" != "ok" ]; then bad=$((bad + 1)); echo "cycle $i: integrity $integrity" >&2; fi
  if [ "$label" != "label-ok" ]; then bad=$((bad + 1)); echo "cycle $i: label does not match counter $counter" >&2; fi
  if [ "$counter" -lt "$last" ]; then
    lost=$((lost + 1))
    echo "cycle $i: stored $counter, reported saved $last" >&2
  fi
  last=$counter
  if ls "$dir" | grep -q '\.corrupt-'; then moved=$((moved + 1)); echo "cycle $i: store set aside as damaged" >&2; fi
  if ((i % 250 == 0)); then echo "$i cycles: value $last, lost $lost, integrity failures $bad"; fi
done
secs=$(($(date +%s) - start))
echo "store soak: $cycles kill cycles in ${secs}s ($mid killed mid-writing), final value $last;" \
     "lost $lost, integrity failures $bad, stores set aside $moved"
[ "$lost" -eq 0 ] && [ "$bad" -eq 0 ] && [ "$moved" -eq 0 ]
