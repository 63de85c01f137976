#!/usr/bin/env bash
# mv90cfg polling an MV94 at 115200 baud for 30 s under Xvfb: the time from launch to the
# main window mapped, the CPU time used while polling as a share of one core, and the
# resident memory after the poll. Exits non-zero when one of them breaks its limit.
# Usage: gui_poll_bench.sh [BUILD_DIR] (default: build)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build=$(cd "${1:-$root/build}" && pwd)
source "$root/tests/gui/session.sh"
trap gui_cleanup EXIT

poll_seconds=30
limit_map_ms=300 limit_cpu_percent=2 limit_rss_mb=30
main_title='^Программа конфигурирования приборов серии MV90 версия 1\.0 октябрь 2011$'

gui_start_xvfb
gui_start_sim "$build/mv90sim" --device K:1:0:ft12:115200
gui_start_cfg "$build/mv90cfg"
# Looks for the window as often as xdotool can (a few milliseconds a look).
until gui_found "$main_title"; do
  [ $(($(date +%s%N) - GUI_LAUNCH_NS)) -lt 10000000000 ] || gui_fail "the main window did not appear"
done
map_ms=$((($(date +%s%N) - GUI_LAUNCH_NS) / 1000000))
main=$(gui_find "$main_title")

# The baud rate list opens with its selected item, 19200, under the pointer; 115200 is three
# items further down.
gui_click "$main" 101 10
sleep 0.2
xdotool key Down Down Down Return
gui_click "$main" 343 10
trace_grows() { [ "$(gui_file_size "$GUI_TRACE")" -gt 0 ]; }
gui_retry 5 trace_grows || gui_fail "the poll did not begin"

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$GUI_CFG_PID/stat"; }
ticks0=$(cpu_ticks)
sleep "$poll_seconds"
ticks1=$(cpu_ticks)
rss_kb=$(awk '/^VmRSS:/ { print $2 }' "/proc/$GUI_CFG_PID/status")
gui_not_found '^Прибор не найден$' || gui_fail "the MV94 at 115200 baud did not answer (was 115200 selected?)"
# The trace is written in 128-byte pieces and emptied at its size limit: still polling when
# its size keeps changing.
trace_size=$(gui_file_size "$GUI_TRACE")
trace_moves() { [ "$(gui_file_size "$GUI_TRACE")" != "$trace_size" ]; }
gui_retry 2 trace_moves || gui_fail "the poll had stopped by the end of the $poll_seconds s"

cpu_percent=$(awk -v t=$((ticks1 - ticks0)) -v hz="$(getconf CLK_TCK)" -v s="$poll_seconds" 'BEGIN { printf "%.2f", 100 * t / hz / s }')
rss_mb=$(awk -v k="$rss_kb" 'BEGIN { printf "%.1f", k / 1024 }')
echo "window mapped after launch: $map_ms ms (limit $limit_map_ms ms)"
echo "CPU while polling at 115200 baud for $poll_seconds s: $cpu_percent % of one core (limit $limit_cpu_percent %)"
echo "resident memory after the poll: $rss_mb MB (limit $limit_rss_mb MB)"

broken=0
[ "$map_ms" -lt "$limit_map_ms" ] || { echo "LIMIT BROKEN: start to window mapped" >&2; broken=1; }
awk -v c="$cpu_percent" -v l="$limit_cpu_percent" 'BEGIN { exit !(c < l) }' || { echo "LIMIT BROKEN: CPU share" >&2; broken=1; }
awk -v r="$rss_mb" -v l="$limit_rss_mb" 'BEGIN { exit !(r < l) }' || { echo "LIMIT BROKEN: resident memory" >&2; broken=1; }
exit $broken
