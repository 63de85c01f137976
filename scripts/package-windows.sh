#!/usr/bin/env bash
# Makes mv90cfg-<version>-win64.zip from a Windows build: the programs, stripped of their
# debugging information, and the README for Windows users (with CR LF line ends).
# mv90cfg.exe goes in when the build has it (the Win32 window); mv90ctl.exe always.
# Usage: scripts/package-windows.sh [windows-build-dir] [output-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-win}
out=$(realpath "${2:-$build}")
version=$(sed -n 's/^project(mv90cfg VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name=mv90cfg-$version-win64

# The build folder of a program, wherever CMake put it (the wine prefix aside).
find_exe() { find "$build" -path "$build/wine-prefix" -prune -o -name "$1" -type f -print | head -1; }

ctl=$(find_exe mv90ctl.exe)
[ -n "$ctl" ] || { echo "No mv90ctl.exe in $build: build it with scripts/test-windows.sh" >&2; exit 1; }
window=$(find_exe mv90cfg.exe)

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/$name"
x86_64-w64-mingw32-strip -o "$stage/$name/mv90ctl.exe" "$ctl"
if [ -n "$window" ]; then
  x86_64-w64-mingw32-strip -o "$stage/$name/mv90cfg.exe" "$window"
else
  echo "Note: the build has no mv90cfg.exe; the package holds mv90ctl.exe alone." >&2
fi
sed 's/$/\r/' packaging/windows/README.txt >"$stage/$name/README.txt"
rm -f "$out/$name.zip"
(cd "$stage" && zip -q -r -X "$out/$name.zip" "$name")
unzip -l "$out/$name.zip"
