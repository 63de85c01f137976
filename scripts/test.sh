#!/usr/bin/env bash
# Builds everything and runs the whole test suite. Usage: scripts/test.sh [build-dir] [cmake options...]
# JOBS sets how many compilers and tests run at once (default: one per processor).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/setup-locale.sh  # the decimal-comma tests are skipped without it
build=${1:-build}
shift || true
jobs=${JOBS:-$(nproc)}
cmake -S . -B "$build" "$@"
cmake --build "$build" -j"$jobs"
# The window's own tests need a display: without one they run on a virtual one.
display=()
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  display=(xvfb-run -a -s "-screen 0 1280x1024x24 -noreset")
fi
"${display[@]}" ctest --test-dir "$build" --output-on-failure -j"$jobs"
