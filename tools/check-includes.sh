#!/usr/bin/env bash
# Checks the include graph of a source tree (default: this checkout):
#  - physics includes nothing of the interface, the runner, picking or rendering;
#  - the engine (src/platform) includes no game folder;
#  - game folders and the app include only the engine's public headers
#    (src/platform/PublicHeaders.txt), and public headers only public ones;
#  - a game folder includes only the game folders src/Layers.txt allows it;
#  - the backends (SQLite, SDL, GLES/EGL, libcurl) stay behind the wall: no
#    public header includes one or names one of their types or calls outside
#    a comment, and no game folder or the app includes one.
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

# Every include of a backend's header, quoted or angled, as "FILE:LINE:TARGET".
backend_includes() {
  grep -rnHoE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](sqlite3|SDL|GLES|GL/|EGL/|KHR/|curl/)[^">]*[">]' "$@" \
    --include='*.h' --include='*.cpp' 2>/dev/null | sed -E 's/^([^:]+:[0-9]+):.*[<"]([^">]+)[">]$/\1:\2/' || true
}

# Every backend name used in the code of FILE (comments and strings blanked
# first, so a comment may still say what a backend does), as "FILE:LINE:NAME".
backend_names() {
  perl -0777 -ne '
    s{^[ \t]*#[ \t]*include[^\n]*|//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\x27(?:\\.|[^\x27\\\n])*\x27}{$& =~ s/[^\n]/ /gr}gmse;
    my $n = 0;
    for my $line (split /\n/, $_, -1) {
      $n++;
      while ($line =~ /\b(sqlite3\w*|SQLITE_\w+|SDL_\w+|[SU]int(?:8|16|32|64)|GL(?:uint|int|enum|float|sizei|boolean|char|bitfield|ubyte|byte|short|ushort|void|intptr|sizeiptr|sync|uint64|int64|clampf|half|fixed)|GL_\w+|gl[A-Z]\w*|EGL\w*|CURL\w*|curl_\w+)\b/g) {
        print "$ARGV:$n:$1\n";
      }
    }' "$1"
}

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

while IFS= read -r header; do
  [ -f "src/$header" ] || continue
  while IFS=: read -r file line target; do
    [ -n "$file" ] || continue
    fail "$file:$line" "public header includes the backend header \"$target\" (keep backends in the engine's own .cpp files)"
  done < <(backend_includes "src/$header")
  while IFS=: read -r file line name; do
    [ -n "$file" ] || continue
    fail "$file:$line" "public header names the backend's $name (hide it behind an engine type)"
  done < <(backend_names "src/$header")
done <<<"$public"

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
  while IFS=: read -r file line target; do
    [ -n "$file" ] || continue
    fail "$file:$line" "includes the backend header \"$target\" (only the engine talks to backends; use its public headers)"
  done < <(backend_includes "$dir")
done

exit $bad
