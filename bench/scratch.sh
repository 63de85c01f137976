# shellcheck shell=bash
# Sourced with a name: a scratch folder of that name in $work and the list $pids of the
# processes the script starts; when it exits the processes are ended and the folder removed.
work=$(mktemp -d "/tmp/mv90-$1-XXXXXX")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
