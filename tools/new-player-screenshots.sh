#!/usr/bin/env bash
# Takes the new-player screenshots at every screen size the game supports:
#   tools/new-player-screenshots.sh [OUT_DIR] [BINARY]
# A display is needed (Xvfb will do); pictures land in OUT_DIR/<W>x<H>/.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$here/build/screenshots}"
bin="${2:-$here/build/release/trackside}"
script="$here/tests/scripts/presentation/new_player_shots.tsx"
menus="$here/tests/scripts/presentation/menu_shots.tsx"
for size in 1280x720 1920x1080 2400x1080 1024x768; do
  w="${size%x*}" h="${size#*x}"
  mkdir -p "$out/$size"
  data="$(mktemp -d)"
  # Same script, with the screen size set before its first step.
  { echo "screen $w $h"; grep -v '^#!' "$script"; } > "$data/shots.tsx"
  (cd "$out/$size" && "$bin" --headless --data-dir "$data" --scene Level1 --script "$data/shots.tsx")
  rm -rf "$data"
  # The menus, on a fresh data folder (first start: the privacy notice and the calendar).
  data="$(mktemp -d)"
  { echo "screen $w $h"; grep -v '^#!' "$menus"; } > "$data/menus.tsx"
  (cd "$out/$size" && "$bin" --headless --data-dir "$data" --scene Loading --script "$data/menus.tsx")
  rm -rf "$data"
  echo "$out/$size"
done
