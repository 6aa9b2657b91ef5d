#!/usr/bin/env bash
# The include check must catch each kind of slip in a small tree built to hold
# one of each (tests/fixtures/layout), and say exactly where.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
out=$("$here/../tools/check-includes.sh" "$here/fixtures/layout")
rc=$?
if [ $rc -ne 1 ]; then
  echo "expected exit 1 on the bad tree, got $rc"
  exit 1
fi
diff <(sort <<<"$out") "$here/fixtures/layout/expected.txt"
