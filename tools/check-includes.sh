#!/usr/bin/env bash
# Checks the include graph of a source tree (default: this checkout):
#  - physics includes nothing of the interface, the runner, picking or rendering;
#  - the engine (src/platform) includes no game folder;
#  - game folders and the app include only the engine's public headers
#    (src/platform/PublicHeaders.txt), and public headers only public ones;
#  - a game folder includes only the game folders src/Layers.txt allows it.
# Prints every offending line as FILE:LINE: reason and exits 1 if there is one.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

public=$(grep -v '^#' src/platform/PublicHeaders.txt | sed '/^$/d')
is_public() { grep -qxF "$1" <<<"$public"; }
allowed_for() {  # folder -> its allowed game folders, one line
  sed -n "s/^$1:\([^#]*\).*/\1/p" src/Layers.txt
}

bad=0
fail() { echo "$1: $2"; bad=1; }

# Every quoted include of a file as "FILE:LINE:TARGET".
includes() {
  grep -rnoE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+"' "$@" --include='*.h' --include='*.cpp' 2>/dev/null |
    sed -E 's/^([^:]+:[0-9]+):.*"([^"]+)"$/\1:\2/' || true
}

while IFS=: read -r file line target; do
  [ -n "$file" ] || continue
  case "$target" in
    platform/*) ;;
    *) fail "$file:$line" "the engine includes game code \"$target\"" ;;
  esac
  case "$file" in
    src/platform/physics/*)
      case "$target" in
        platform/widgets/* | platform/runner/* | platform/render/* | platform/picking/*)
          fail "$file:$line" "physics includes \"$target\" (physics knows nothing of the screen, the interface or the runner)" ;;
      esac ;;
  esac
  if is_public "${file#src/}" && ! is_public "$target" && [ "${target}" != "${file#src/}" ]; then
    fail "$file:$line" "public header includes the private \"$target\" (list it in src/platform/PublicHeaders.txt or keep it out)"
  fi
done < <(includes src/platform)

for dir in src/*/ app/; do
  folder=$(basename "$dir")
  [ "$folder" = platform ] && continue
  [ -d "$dir" ] || continue
  if [ "$folder" != app ] && ! grep -q "^$folder:" src/Layers.txt; then
    fail "$dir" "a game folder missing from src/Layers.txt (add a line naming what it may include)"
    continue
  fi
  allowed=" $folder $(allowed_for "$folder") "
  while IFS=: read -r file line target; do
    [ -n "$file" ] || continue
    case "$target" in
      platform/*)
        is_public "$target" || fail "$file:$line" "includes the engine's private header \"$target\"" ;;
      */*)
        [ "$folder" = app ] && continue
        dep=${target%%/*}
        case "$allowed" in
          *" $dep "*) ;;
          *) fail "$file:$line" "$folder may not include $dep (\"$target\"); src/Layers.txt lists what it may" ;;
        esac ;;
    esac
  done < <(includes "$dir")
done

exit $bad
