#!/usr/bin/env bash
# A soak, not a test: mv90ctl polls over both protocols for MINUTES against mv90sim with faults
# on that a poll lives through (replies cut by a pause, late, behind the echo of a two-wire
# adapter), while the resident memory and the CPU share of each poll are sampled every 10 s.
# Prints each one's first and last sample and its growth per hour; the goal is no growth.
# (Stray bytes after every reply would make no reply sound, so no poll would begin.)
# Usage: soak.sh MINUTES [BUILD_DIR] (default: build)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
minutes=${1:?usage: soak.sh MINUTES [BUILD_DIR]}
build=$(cd "${2:-$root/build}" && pwd)
interval_s=10
source "$root/bench/scratch.sh" soak

# One pseudo-terminal a poll, each with its own faults.
"$build/mv90sim" --port --device K:1:1:ft12 --fault cut=3 \
  --port --device b:1:2:modbus --fault late=4 \
  --port --device P:1:3:ft12 --echo >"$work/ports" 2>/dev/null &
pids+=("$!")
for _ in $(seq 50); do [ "$(wc -l <"$work/ports")" -ge 3 ] && break; sleep 0.1; done
[ "$(wc -l <"$work/ports")" -ge 3 ] || { echo "soak: mv90sim did not start" >&2; exit 1; }
mapfile -t ports <"$work/ports"

names=(ft12-cut modbus-late ft12-echo)
connections=("--address 1" "--address 2 --protocol modbus" "--address 3")
polls=()
for i in 0 1 2; do
  mkdir -p "$work/${names[$i]}"
  # shellcheck disable=SC2086 # the connection options are words
  (cd "$work/${names[$i]}" && exec "$build/mv90ctl" --port "${ports[$i]}" ${connections[$i]} \
    --timeout $((minutes * 60 + 60)) poll --passes 1000000 >/dev/null 2>&1) &
  polls+=("$!")
  pids+=("$!")
done

hz=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
declare -A first_rss last_rss first_cpu last_cpu last_ticks
samples=$((minutes * 60 / interval_s))
for i in 0 1 2; do last_ticks[$i]=$(cpu_ticks "${polls[$i]}"); done
for ((n = 1; n <= samples; ++n)); do
  sleep "$interval_s"
  for i in 0 1 2; do
    kill -0 "${polls[$i]}" 2>/dev/null || { echo "soak: the ${names[$i]} poll ended early" >&2; exit 1; }
    ticks=$(cpu_ticks "${polls[$i]}")
    cpu=$(awk -v t=$((ticks - last_ticks[$i])) -v hz="$hz" -v s="$interval_s" 'BEGIN { printf "%.2f", 100 * t / hz / s }')
    last_ticks[$i]=$ticks
    last_rss[$i]=$(rss_kb "${polls[$i]}")
    last_cpu[$i]=$cpu
    [ "$n" -gt 1 ] || { first_rss[$i]=${last_rss[$i]}; first_cpu[$i]=$cpu; }
  done
done

hours=$(awk -v n="$samples" -v s="$interval_s" 'BEGIN { print (n - 1) * s / 3600 }')
echo "soak of $minutes min, a sample every $interval_s s; first and last sample, growth per hour"
printf '%-12s %14s %14s %16s %12s %12s %14s\n' poll "RSS first kB" "RSS last kB" "RSS kB/hour" "CPU first %" "CPU last %" "CPU %/hour"
for i in 0 1 2; do
  awk -v name="${names[$i]}" -v r0="${first_rss[$i]}" -v r1="${last_rss[$i]}" -v c0="${first_cpu[$i]}" \
    -v c1="${last_cpu[$i]}" -v h="$hours" 'BEGIN {
      printf "%-12s %14d %14d %16.1f %12.2f %12.2f %14.2f\n", name, r0, r1, (h > 0 ? (r1 - r0) / h : 0), c0, c1,
        (h > 0 ? (c1 - c0) / h : 0) }'
done
