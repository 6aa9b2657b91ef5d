#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan + UBSan) and runs each from its
# seed corpus.
#
#   tools/fuzz.sh [--seconds N] [--jobs J] [--no-build] [TARGET...]
#
# TARGET is a name from fuzz/<name>_fuzz.cpp (default: all of them), N the
# seconds per target (default 600), J the parallel libFuzzer jobs per target
# (default 1). Inputs the fuzzer finds go to build/fuzz/corpus/<name>/ (the
# checked-in seeds in fuzz/corpus/ are only read); a crash, a leak or an input
# slower than 5 s is written to build/fuzz/artifacts/<name>/ and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=600
jobs=1
build=1
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    --no-build) build=0; shift ;;
    -h|--help) sed -n '2,12p' "$0"; exit 0 ;;
    -*) echo "fuzz.sh: unknown option $1" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
if [ ${#targets[@]} -eq 0 ]; then
  for f in fuzz/*_fuzz.cpp; do n=$(basename "$f" _fuzz.cpp); targets+=("$n"); done
fi
if [ "$build" = 1 ]; then
  cmake --preset fuzz >/dev/null
  cmake --build build/fuzz -j"${FUZZ_BUILD_JOBS:-$(nproc 2>/dev/null || echo 2)}" \
    --target $(printf '%s_fuzz ' "${targets[@]}")
fi
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:symbolize=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
status=0
for t in "${targets[@]}"; do
  root=$(pwd)
  bin=$root/build/fuzz/fuzz/${t}_fuzz
  seeds=$root/fuzz/corpus/$t
  # Scene files and runner scripts already in the tree are seeds as they stand
  # (libFuzzer reads folders recursively), so the corpus holds no copies of them.
  extra=()
  case "$t" in
    scene) extra=("$root/content") ;;
    script) extra=("$root/tests/scripts") ;;
  esac
  work=$root/build/fuzz/corpus/$t
  art=$root/build/fuzz/artifacts/$t
  if [ ! -x "$bin" ] || [ ! -d "$seeds" ]; then
    echo "fuzz.sh: no target $t ($bin, $seeds)" >&2
    status=1
    continue
  fi
  mkdir -p "$work" "$art"
  log=$root/build/fuzz/$t.log
  echo "== $t: ${seconds}s, $jobs job(s), seeds $(find "$seeds" ${extra[@]+"${extra[@]}"} -type f | wc -l), found so far $(ls "$work" | wc -l)"
  args=(-max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -max_len=65536
        -print_final_stats=1 -artifact_prefix="$art/" "$work" "$seeds" ${extra[@]+"${extra[@]}"})
  rc=0
  if [ "$jobs" -gt 1 ]; then
    # Parallel jobs each write fuzz-N.log in the current folder.
    (cd "$root/build/fuzz" && "$bin" -jobs="$jobs" -workers="$jobs" "${args[@]}" >"$log" 2>&1) || rc=$?
  else
    "$bin" "${args[@]}" >"$log" 2>&1 || rc=$?
  fi
  grep -E "^(stat::|Done|#[0-9]+ +DONE)" "$log" | tail -n 8 || true
  if [ "$rc" -ne 0 ]; then
    echo "fuzz.sh: $t FAILED (exit $rc); see $log and $art/" >&2
    grep -E "ERROR:|SUMMARY:|Test unit written" "$log" | head -n 5 >&2 || true
    status=1
  fi
done
exit $status
