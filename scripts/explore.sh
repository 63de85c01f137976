#!/usr/bin/env bash
# The seeded explorations of a build: the swarm and every fuzz target, from the seed of the
# commit (the first 16 hex digits of its hash), so each submission explores new ground and a
# failure replays from the seed it prints.
# Usage: scripts/explore.sh BUILD-DIR [swarm options...]   (default: enough runs for 100,000
# exchanges of each protocol)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shift || true
seed=0x$(git rev-parse HEAD | cut -c1-16)
options=("$@")
[ ${#options[@]} -gt 0 ] || options=(--runs 100 --exchanges 5000 --per-protocol 100000)
echo "explore: seed $seed"
"$build"/tests/mv90_swarm --seed "$seed" "${options[@]}"
for target in "$build"/tests/fuzz/fuzz_*; do
  case $target in *_libfuzzer | *.*) continue ;; esac
  [ -x "$target" ] && "$target" --seed "$seed" --runs 4000 | sed "s|^|$(basename "$target"): |"
done
