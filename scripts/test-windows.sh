#!/usr/bin/env bash
# Builds the Windows programs and the test suite with the MinGW-w64 cross compiler, then runs
# the suite and the end-to-end test under wine, in a new wine prefix inside the build folder,
# with a Russian locale (OEM code page 866, ANSI 1251, decimal comma), as on the PCs the
# instruments are commissioned from. The end-to-end test needs the Linux build's mv90sim and
# mv90ctl (scripts/test.sh builds them).
# Usage: scripts/test-windows.sh [windows-build-dir] [linux-build-dir] [cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-win}
linux=${2:-build}
shift 2 || shift $#
jobs=${JOBS:-$(nproc)}
bash scripts/setup-locale.sh
[ -x "$linux/mv90sim" ] || { echo "No $linux/mv90sim: build the Linux programs first (scripts/test.sh $linux)" >&2; exit 1; }

cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DMV90_LINUX_BUILD="$(realpath "$linux")" "$@"
cmake --build "$build" -j"$jobs"

export WINEPREFIX="$(realpath "$build")/wine-prefix" WINEDEBUG=-all LC_ALL=ru_RU.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko installer in a headless prefix
rm -rf "$WINEPREFIX"
trap 'wineserver -k 2>/dev/null || true' EXIT
wineboot -i 2>/dev/null
ctest --test-dir "$build" --output-on-failure -j"$jobs"
wineserver -w
