#!/usr/bin/env bash
# Kill -9 soak of the save store: a writer saves increasing values (a counter,
# then a label made from it) as fast as it can and is killed at a random
# moment, N times over. After every kill the file must pass PRAGMA
# integrity_check, open without being set aside, and hold every value the
# writer reported saved.
#
#   tools/store_soak.sh [N] [DIR]     (default 2000 cycles in a fresh temp folder)
#
# Uses the sanitizer build's store writer (built here if missing).
set -euo pipefail
cd "$(dirname "$0")/.."
cycles=${1:-2000}
dir=${2:-$(mktemp -d /tmp/trackside-soak-XXXXXX)}
mkdir -p "$dir"
writer=${TS_SOAK_WRITER:-build/test/tests/ts_store_writer}
if [ ! -x "$writer" ]; then
  cmake --preset test >/dev/null
  cmake --build build/test -j4 --target ts_store_writer
fi
label_of() {  # the label the writer saves with counter $1 ("-" for none)
  if [ "$1" -le 0 ]; then echo "-"; return; fi
  local hashes=""
  for ((h = 0; h < $1 % 61; h++)); do hashes+="#"; done
  echo "run-$1-$hashes"
}
store="$dir/prefs.db"
out="$dir/out"
last=0 lost=0 bad=0 moved=0 mid=0 opening=0
prev_label="-"
start=$(date +%s)
for ((i = 1; i <= cycles; i++)); do
  "$writer" count "$store" >"$out" 2>/dev/null &
  pid=$!
  if ((i % 4 == 0)); then
    # From the start: some kills land while the store is being opened.
    sleep "0.$(printf '%03d' $((RANDOM % 300)))"
  else
    # From the first saved value: the kill lands mid-writing.
    for ((w = 0; w < 1000; w++)); do
      grep -q "^[0-9]" "$out" 2>/dev/null && break
      sleep 0.005
    done
    sleep "0.0$(printf '%02d' $((RANDOM % 30)))"
  fi
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  reported=$(grep -E '^[0-9]+$' "$out" | tail -n 1 || true)
  if [ -n "$reported" ]; then
    mid=$((mid + 1))
    last=$reported
  else
    opening=$((opening + 1))
  fi
  read -r _ integrity counter label < <("$writer" check "$store")
  if [ "$integrity" != "ok" ] && ! { [ "$integrity" = "missing" ] && [ "$last" -eq 0 ]; }; then
    bad=$((bad + 1))
    echo "cycle $i: integrity $integrity" >&2
  fi
  if [ "$counter" = "null" ]; then
    bad=$((bad + 1))
    echo "cycle $i: the store does not open" >&2
    continue
  fi
  # The label is saved after its counter: it may still be the one before.
  if [ "$label" != "$(label_of "$counter")" ] && [ "$label" != "$(label_of $((counter - 1)))" ] &&
     [ "$label" != "$prev_label" ]; then
    bad=$((bad + 1))
    echo "cycle $i: label \"$label\" does not go with counter $counter" >&2
  fi
  if [ "$counter" -lt "$last" ]; then
    lost=$((lost + 1))
    echo "cycle $i: stored $counter, reported saved $last" >&2
  fi
  last=$counter
  prev_label=$label
  if ls "$dir" | grep -q '\.corrupt-'; then moved=$((moved + 1)); echo "cycle $i: store set aside as damaged" >&2; fi
  if ((i % 250 == 0)); then echo "$i cycles: value $last, lost $lost, integrity failures $bad"; fi
done
secs=$(($(date +%s) - start))
echo "store soak: $cycles kill cycles in ${secs}s ($mid killed mid-writing, $opening while starting)," \
     "final value $last; lost $lost, integrity failures $bad, stores set aside $moved"
[ "$lost" -eq 0 ] && [ "$bad" -eq 0 ] && [ "$moved" -eq 0 ]
