#!/usr/bin/env bash
# The house rules a compiler does not check, over the tracked C++ sources: the format of
# .clang-format (tables may be fenced with "// clang-format off" and "// clang-format on"), and
# the layering of docs/ARCHITECTURE.md (scripts/check-layers.py). Warnings are errors in the
# builds configured with -DMV90_WERROR=ON, as CI's are, so this script builds nothing.
# Usage: scripts/check.sh   (prints every breach; exit 1 when there is one)
set -uo pipefail
cd "$(dirname "$0")/.."
clang_format=${CLANG_FORMAT:-clang-format}
for tool in git "$clang_format" python3; do
  command -v "$tool" >/dev/null || { echo "check: $tool is not installed (.ci/run lists the packages)"; exit 1; }
done
mapfile -t sources < <(git ls-files -- '*.cpp' '*.h' '*.hpp' '*.cc')
status=0
if "$clang_format" --dry-run --Werror "${sources[@]}"; then
  echo "format: ${#sources[@]} files formatted"
else
  echo "format: misformatted lines, listed by clang-format (clang-format -i FILE fixes them)"
  status=1
fi
python3 scripts/check-layers.py "${sources[@]}" || status=1
exit $status
