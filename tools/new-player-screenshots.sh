#!/usr/bin/env bash
# Takes the new-player screenshots at every screen size the game supports:
#   tools/new-player-screenshots.sh [OUT_DIR] [BINARY]
# Runs every tests/scripts/presentation/*_shots.tsx (the driving screens, the
# garage and menus), each from the scene its first line names. A display is
# needed (Xvfb will do); pictures land in OUT_DIR/<W>x<H>/.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$here/build/screenshots}"
bin="${2:-$here/build/release/trackside}"
for size in 1280x720 1920x1080 2400x1080 1024x768; do
  w="${size%x*}" h="${size#*x}"
  mkdir -p "$out/$size"
  for script in "$here"/tests/scripts/presentation/*_shots.tsx; do
    data="$(mktemp -d)"
    scene="$(sed -n '1s/^#! args: --scene \([A-Za-z0-9_]*\).*/\1/p' "$script")"
    # Same script, with the screen size set before its first step.
    { echo "screen $w $h"; grep -v '^#!' "$script"; } > "$data/shots.tsx"
    (cd "$out/$size" && "$bin" --headless --data-dir "$data" --scene "${scene:-Level1}" --script "$data/shots.tsx")
    rm -rf "$data"
  done
  echo "$out/$size"
done
