#!/usr/bin/env bash
# Makes the Windows package in one command, on a new Debian machine too: installs what it needs
# (the MinGW-w64 cross compiler, NSIS, zip), builds mv90cfg.exe and mv90ctl.exe alone, in
# parallel, and makes of them, stripped of their debugging information,
#   mv90cfg-<version>-win64.zip        the two programs, README.txt and LICENSE.txt in a folder
#   mv90cfg-<version>-win64-setup.exe  the setup program (packaging/windows/mv90cfg.nsi)
# in the output folder, printing their paths last. A new build folder is configured without the
# tests; an existing one (scripts/test-windows.sh's) is used as it is. The texts are UTF-8 with
# a byte-order mark and CR LF line ends, as Notepad on every Windows reads them.
# Usage: scripts/package-windows.sh [windows-build-dir] [output-dir]   (both default to build-win)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-win}
jobs=${JOBS:-$(nproc)}
bash scripts/setup.sh --only cmake make g++-mingw-w64-x86-64-posix nsis zip >&2
version=$(sed -n 's/^project(mv90cfg VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name=mv90cfg-$version-win64

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DMV90_TESTS=OFF >&2
fi
cmake --build "$build" -j"$jobs" --target mv90cfg mv90ctl >&2
mkdir -p "${2:-$build}"
out=$(realpath "${2:-$build}")

# A text for Windows: a byte-order mark, then the lines with CR LF.
windows_text() { printf '\357\273\277'; sed 's/$/\r/' "$@"; }

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/$name"
for program in mv90cfg mv90ctl; do
  x86_64-w64-mingw32-strip -o "$stage/$name/$program.exe" "$build/$program.exe"
done
windows_text packaging/windows/README.txt >"$stage/$name/README.txt"
windows_text LICENSE <(echo) packaging/windows/RUNTIME-LICENSES.txt >"$stage/$name/LICENSE.txt"

rm -f "$out/$name.zip" "$out/$name-setup.exe"
(cd "$stage" && zip -q -r -X "$out/$name.zip" "$name")
cp src/app/win32/mv90cfg.ico "$stage/$name/"
makensis -V2 -DVERSION="$version" -DSTAGE="$stage/$name" -DOUTFILE="$out/$name-setup.exe" \
  packaging/windows/mv90cfg.nsi >&2
echo "$out/$name.zip"
echo "$out/$name-setup.exe"
