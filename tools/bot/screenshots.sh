#!/usr/bin/env bash
# Chase and cab views of driving levels, headless with a hidden window (needs
# a display: Xvfb is fine). Each level is driven a little way at half
# throttle, then shot from behind the train and from the cab.
# Usage: tools/bot/screenshots.sh OUTDIR [trackside binary] [level:seconds ...]
set -euo pipefail
cd "$(dirname "$0")/../.."
out=${1:?usage: screenshots.sh OUTDIR [binary] [level:seconds ...]}
bin=${2:-build/release/trackside}
shift 2 || shift $#
shots=${*:-3:20 4:14 6:24 7:30 8:20 9:16 10:30 13:12 14:20 16:40}
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for shot in $shots; do
  l=${shot%%:*}
  s=${shot##*:}
  cat > "$tmp/s.tsx" <<SCRIPT
set GameEnums.i_CurrentTrainSelected $(( l % 9 ))
load Level$l
frames 2
slider Throttle 0.5
seconds $s
screenshot $out/level${l}_chase.png
click CamBtn
seconds 1
screenshot $out/level${l}_cab.png
SCRIPT
  LIBGL_ALWAYS_SOFTWARE=1 "$bin" --headless --data-dir "$tmp/d$l" --scene "Level$l" --script "$tmp/s.tsx" >/dev/null
done
ls "$out"
