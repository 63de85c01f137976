# shellcheck shell=bash
# Named checks for the wine scripts: each prints "ok" or "FAIL" with its name and the run goes
# on; checks_end ends the script with the count of failures.

failures=0

check() {  # check WHAT COMMAND...: counts a failure when the command fails
  local what=$1
  shift
  if "$@"; then echo "ok   $what"; else echo "FAIL $what" >&2; failures=$((failures + 1)); fi
}

checks_end() {
  [ "$failures" -eq 0 ] || { echo "$failures checks failed" >&2; exit 1; }
  echo "all checks passed"
}
