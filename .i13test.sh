#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer test build and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
jobs=6
cmake --preset test
cmake --build build/test -j"$jobs"

# Rendering tests and screenshots want a display: give them a virtual one.
xvfb_pid=""
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null 2>&1; then
  for n in 99 98 97 96; do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
      Xvfb ":$n" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
      xvfb_pid=$!
      export DISPLAY=":$n"
      sleep 1
      break
    fi
  done
fi
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT

export LIBGL_ALWAYS_SOFTWARE=1
# llvmpipe worker threads still running at exit can crash the leak checker's
# stop-the-world pass; the tests draw little, so one rendering thread is plenty.
export LP_NUM_THREADS=0
ctest --test-dir build/test --output-on-failure -j"$jobs" "$@"
