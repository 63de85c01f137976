#!/usr/bin/env bash
# A build configured with -DMV90_WERROR=ON, as CI's are, fails on a warning: an unused variable
# planted in a copy of the tree stops the native build and, where the MinGW-w64 cross compiler
# is installed, the Windows one. Only the library that holds the planted file is built.
# Usage: tests/check/werror_test.sh SOURCE-DIR CMAKE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh"
src=$(cd "$1" && pwd)
cmake=${2:-cmake}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
copy_tree "$src" "$work/tree"
plant "$work/tree" src/platform/Utf8.cpp 'void PlantedWarning() { int unused = 0; }'

failures=0
# build NAME CMAKE-OPTIONS...: the planted warning must stop the build as an error.
build() {
  local name=$1
  shift
  LC_ALL=C "$cmake" -S "$work/tree" -B "$work/$name" -DMV90_WERROR=ON -DMV90_WITH_FLTK=OFF "$@" >"$work/$name.log" 2>&1
  if LC_ALL=C "$cmake" --build "$work/$name" --target mv90_platform -j2 >>"$work/$name.log" 2>&1; then
    echo "FAIL: $name: built with a warning in it"; failures=$((failures + 1))
  elif ! grep -q "error: unused variable 'unused' \[-Werror=unused-variable\]" "$work/$name.log"; then
    echo "FAIL: $name: failed, not on the planted warning:"; tail -20 "$work/$name.log"; failures=$((failures + 1))
  else
    echo "ok: $name: the planted warning is an error"
  fi
}
build linux
if command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
  build windows -DCMAKE_TOOLCHAIN_FILE="$work/tree/cmake/mingw-w64-x86_64.cmake"
else
  echo "skipped: windows: no MinGW-w64 cross compiler"
fi
[ "$failures" -eq 0 ] || exit 1
