#!/usr/bin/env bash
# mv90cfg polling an MV94 at 115200 baud for 30 s under Xvfb: the time from launch to the
# main window mapped, the CPU time used while polling as a share of one core, and the
# resident memory after the poll. Exits non-zero when one of them breaks its limit.
# For scale, the same run then measures its peer: mv90ctl, the same program without a
# window, polling its own simulated MV94 at 115200 baud for as long; both are also given per
# exchange (frames sent, counted in each trace file), so the window's own share shows.
# With --trend the trend window is open beside the main window while the poll runs.
# Usage: gui_poll_bench.sh [--trend] [BUILD_DIR] (default: build)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
trend=0
if [ "${1:-}" = --trend ]; then
  trend=1
  shift
fi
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
if [ "$trend" = 1 ]; then
  gui_keys "$main" alt+g
  gui_wait_window '^Тренд' >/dev/null
fi

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
sent_frames() { if [ -f "$1" ]; then grep -c -- '--> ' "$1" || true; else echo 0; fi; }
ticks0=$(cpu_ticks "$GUI_CFG_PID")
frames0=$(sent_frames "$GUI_TRACE")
sleep "$poll_seconds"
ticks1=$(cpu_ticks "$GUI_CFG_PID")
frames1=$(sent_frames "$GUI_TRACE")
rss_kb=$(awk '/^VmRSS:/ { print $2 }' "/proc/$GUI_CFG_PID/status")
gui_not_found '^Прибор не найден$' || gui_fail "the MV94 at 115200 baud did not answer (was 115200 selected?)"
# The trace is written in 128-byte pieces and emptied at its size limit: still polling when
# its size keeps changing.
trace_size=$(gui_file_size "$GUI_TRACE")
trace_moves() { [ "$(gui_file_size "$GUI_TRACE")" != "$trace_size" ]; }
gui_retry 2 trace_moves || gui_fail "the poll had stopped by the end of the $poll_seconds s"

hz=$(getconf CLK_TCK)
share() { awk -v t="$1" -v hz="$hz" -v s="$poll_seconds" 'BEGIN { printf "%.2f", 100 * t / hz / s }'; }
per_exchange_us() { awk -v t="$1" -v hz="$hz" -v n="$2" 'BEGIN { printf "%.0f", (n > 0 ? 1e6 * t / hz / n : 0) }'; }
cpu_percent=$(share $((ticks1 - ticks0)))
cfg_us=$(per_exchange_us $((ticks1 - ticks0)) $((frames1 - frames0)))

# The peer: mv90ctl against a simulated MV94 of its own, for the same time.
mkdir -p "$GUI_WORK/peer"
"$build/mv90sim" --device K:1:0:ft12:115200 >"$GUI_WORK/peer/ports" 2>/dev/null &
GUI_PIDS+=("$!")
gui_retry 10 test -s "$GUI_WORK/peer/ports" || gui_fail "the peer's mv90sim did not start"
(cd "$GUI_WORK/peer" && exec "$build/mv90ctl" --port "$(head -n1 ports)" --baud 115200 poll --passes 1000000 \
  >/dev/null 2>&1) &
peer=$!
GUI_PIDS+=("$peer")
sleep 2
kill -0 "$peer" 2>/dev/null || gui_fail "the peer mv90ctl did not poll"
peer_ticks0=$(cpu_ticks "$peer")
peer_frames0=$(sent_frames "$GUI_WORK/peer/io_debug.txt")
sleep "$poll_seconds"
peer_ticks1=$(cpu_ticks "$peer")
peer_frames1=$(sent_frames "$GUI_WORK/peer/io_debug.txt")
peer_percent=$(share $((peer_ticks1 - peer_ticks0)))
peer_us=$(per_exchange_us $((peer_ticks1 - peer_ticks0)) $((peer_frames1 - peer_frames0)))
ratio=$(awk -v a="$cfg_us" -v b="$peer_us" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
rss_mb=$(awk -v k="$rss_kb" 'BEGIN { printf "%.1f", k / 1024 }')
echo "window mapped after launch: $map_ms ms (limit $limit_map_ms ms)"
echo "CPU while polling at 115200 baud for $poll_seconds s: $cpu_percent % of one core (limit $limit_cpu_percent %)"
echo "resident memory after the poll: $rss_mb MB (limit $limit_rss_mb MB)"
echo "per exchange: mv90cfg $cfg_us us CPU over $((frames1 - frames0)) frames;" \
  "peer mv90ctl (no window) $peer_us us over $((peer_frames1 - peer_frames0)) frames, $peer_percent % of one core"
echo "the window's cost per exchange over the peer's: $ratio$([ "$trend" = 1 ] && echo ' (the trend open)')"

broken=0
[ "$map_ms" -lt "$limit_map_ms" ] || { echo "LIMIT BROKEN: start to window mapped" >&2; broken=1; }
awk -v c="$cpu_percent" -v l="$limit_cpu_percent" 'BEGIN { exit !(c < l) }' || { echo "LIMIT BROKEN: CPU share" >&2; broken=1; }
awk -v r="$rss_mb" -v l="$limit_rss_mb" 'BEGIN { exit !(r < l) }' || { echo "LIMIT BROKEN: resident memory" >&2; broken=1; }
exit $broken
