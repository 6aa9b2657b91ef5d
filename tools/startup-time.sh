#!/usr/bin/env bash
# Times the real game from launch to its first frame on the screen, the way a
# player starts it, a few runs each way:
#  - cold: a data folder that does not exist yet and an empty shader cache
#    (MESA_SHADER_CACHE_DIR), as on the first start after installing;
#  - warm: the data folder and the shader cache the cold runs left behind.
# Prints each run and the median in ms; the system load goes with the figures.
#
#   tools/startup-time.sh [--runs N] [--game PATH] [-- GAME ARGS...]
#
# Needs a display (DISPLAY; Xvfb is fine) and a Release build
# (default build/release/trackside). The game says "first frame on screen" in
# its --verbose log right after its first swap; the clock stops there.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=3
game=build/release/trackside
extra=()
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --game) game=$2; shift 2 ;;
    --) shift; extra=("$@"); break ;;
    *) echo "usage: $0 [--runs N] [--game PATH] [-- GAME ARGS...]" >&2; exit 2 ;;
  esac
done
[ -n "${DISPLAY:-}" ] || { echo "startup-time: no DISPLAY (start Xvfb first)" >&2; exit 2; }
[ -x "$game" ] || { echo "startup-time: no game at $game (cmake --preset release && cmake --build build/release)" >&2; exit 2; }

work=$(mktemp -d /tmp/trackside-startup-XXXXXX)
trap 'rm -rf "$work"' EXIT

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# One start: prints the ms from launch to the first frame (or fails after 30 s).
one() {
  local data=$1 cache=$2 fifo="$work/log" t0 t1 pid line
  rm -f "$fifo"
  mkfifo "$fifo"
  t0=$(now_ms)
  MESA_SHADER_CACHE_DIR=$cache "$game" --data-dir "$data" --verbose "${extra[@]}" >/dev/null 2>"$fifo" &
  pid=$!
  t1=
  while IFS= read -r -t 30 line; do
    case $line in *"first frame on screen"*) t1=$(now_ms); break ;; esac
  done <"$fifo"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [ -n "$t1" ] || { echo "startup-time: the game showed no frame within 30 s" >&2; return 1; }
  echo $((t1 - t0))
}

median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
cold=() warm=()
for i in $(seq "$runs"); do
  rm -rf "$work/data$i" "$work/cache$i"
  mkdir -p "$work/cache$i"
  cold+=("$(one "$work/data$i" "$work/cache$i")")
  warm+=("$(one "$work/data$i" "$work/cache$i")")
done
echo "cold ms: ${cold[*]}  median $(printf '%s\n' "${cold[@]}" | median)"
echo "warm ms: ${warm[*]}  median $(printf '%s\n' "${warm[@]}" | median)"
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
