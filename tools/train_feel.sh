#!/usr/bin/env bash
# Measures how each of the nine trains drives on the flat test track,
# headless: time from rest to 150 at full throttle, top speed, the brake
# from 150 (time and distance) and the coast from 150 with the throttle shut.
# Usage: tools/train_feel.sh [trackside binary]
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/release/trackside}
track=tools/bot/test_track.json
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf "train  to150_s  top  brake150_s  brake150_m  coast150_s  coast150_m\n"
for i in 0 1 2 3 4 5 6 7 8; do
  cat > "$tmp/s.tsx" <<SCRIPT
set GameEnums.i_CurrentTrainSelected $i
load $track
frames 2
slider Throttle 1
print time.game
until TrainManager.instance.speed >= 150 within 90
print time.game
print TrainManager.instance.dist
press BrakeBtn
until TrainManager.instance.speed <= 0 within 90
print time.game
print TrainManager.instance.dist
release BrakeBtn
load $track
frames 2
slider Throttle 1
until TrainManager.instance.speed >= 150 within 90
slider Throttle 0
print time.game
print TrainManager.instance.dist
until TrainManager.instance.speed <= 0 within 120
print time.game
print TrainManager.instance.dist
load $track
frames 2
slider Throttle 1
seconds 100
print TrainManager.instance.speed
SCRIPT
  out=$("$bin" --headless --data-dir "$tmp/d$i" --scene "$track" --script "$tmp/s.tsx" 2>/dev/null | awk -F' = ' '{print $2}' | tr '\n' ' ')
  read -r t0 t150 d150 tstop dstop tc0 dc0 tc1 dc1 top <<<"$out"
  awk -v i="$i" -v z="$t0" -v a="$t150" -v b="$d150" -v c="$tstop" -v d="$dstop" -v e="$tc0" -v e2="$dc0" -v f="$tc1" -v f2="$dc1" -v g="$top" \
    'BEGIN { printf "%5d  %7.1f  %3d  %10.1f  %10.0f  %10.1f  %10.0f\n", i, a - z, g, c - a, d - b, f - e, f2 - e2 }'
done
