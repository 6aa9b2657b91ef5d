#!/usr/bin/env bash
# Measures how each of the nine trains drives on Level1, headless:
# time from rest to 150 at full throttle, the half-throttle cruise, and the
# brake from 150 (time and distance). Usage: tools/train_feel.sh [trackside binary]
set -euo pipefail
bin=${1:-build/release/trackside}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf "train  to150_s  cruise_half  brake_s  brake_m  coast_s\n"
for i in 0 1 2 3 4 5 6 7 8; do
  cat > "$tmp/s.tsx" <<SCRIPT
set GameEnums.i_CurrentTrainSelected $i
load Level1
frames 2
slider Throttle 1
print time.game
until TrainManager.instance.speed >= 150 within 60
print time.game
print TrainManager.instance.dist
press BrakeBtn
until TrainManager.instance.speed <= 0 within 60
print time.game
print TrainManager.instance.dist
release BrakeBtn
load Level1
frames 2
slider Throttle 1
until TrainManager.instance.speed >= 150 within 60
slider Throttle 0
print time.game
until TrainManager.instance.speed <= 0 within 60
print time.game
load Level1
frames 2
slider Throttle 0.5
seconds 45
print TrainManager.instance.speed
SCRIPT
  out=$("$bin" --headless --data-dir "$tmp/d$i" --scene Level1 --script "$tmp/s.tsx" 2>/dev/null | awk -F' = ' '{print $2}' | tr '\n' ' ')
  read -r t0 t150 d150 tstop dstop tc0 tc1 cruise <<<"$out"
  awk -v i="$i" -v z="$t0" -v a="$t150" -v b="$d150" -v c="$tstop" -v d="$dstop" -v e="$tc0" -v f="$tc1" -v g="$cruise" \
    'BEGIN { printf "%5d  %7.1f  %11d  %7.1f  %7.0f  %7.1f\n", i, a - z, g, c - a, d - b, f - e }'
done
