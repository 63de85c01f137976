#!/usr/bin/env bash
# The window polling an MV94 on mv90sim when the simulator exits (the pseudo-terminal's other
# side closes and its device node goes away, as a USB adapter pulled out): the poll ends at
# once with an error box that says the connection to the port was lost, nothing more is sent,
# the window waits in that box without spinning (a limit of 2 % of a core tells waiting from
# a spin), and once a simulator is back at the same path (the port list names a symbolic link
# to its pseudo-terminal) the next Start polls again.
# Usage: vanished_port_test.sh MV90CFG MV90SIM
set -euo pipefail
cfg=$1 sim=$2
source "$(dirname "$0")/session.sh"
trap gui_cleanup EXIT

main_title='^Программа конфигурирования приборов серии MV90 версия 1\.0 октябрь 2011$'
start=(343 10) leave=(668 10)
measure_s=10 limit_cpu_percent=2

gui_start_xvfb
gui_start_sim "$sim" --device K:1:0
sim_pid=${GUI_PIDS[-1]}
link="$GUI_WORK/ttyMV94"
ln -sfn "$GUI_PORT" "$link"
GUI_PORT=$link
gui_start_cfg "$cfg"
main=$(gui_wait_window "$main_title")

echo "the poll runs, then the simulator exits"
gui_click "$main" "${start[@]}"
trace_grows() { [ "$(gui_file_size "$GUI_TRACE")" -gt 2000 ]; }
gui_retry 10 trace_grows || gui_fail "the poll did not begin"
kill "$sim_pid"
wait "$sim_pid" 2>/dev/null || true

echo "the error box says the connection was lost; nothing more is sent"
error=$(gui_wait_window '^mv90cfg$')
size=$(gui_file_size "$GUI_TRACE")
sleep 1
[ "$(gui_file_size "$GUI_TRACE")" = "$size" ] || gui_fail "the poll goes on sending into the vanished port"

echo "the box waits without spinning"
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
ticks0=$(cpu_ticks "$GUI_CFG_PID")
sleep "$measure_s"
ticks1=$(cpu_ticks "$GUI_CFG_PID")
cpu_percent=$(awk -v t=$((ticks1 - ticks0)) -v hz="$(getconf CLK_TCK)" -v s="$measure_s" \
  'BEGIN { printf "%.2f", 100 * t / hz / s }')
echo "CPU while the box is open: $cpu_percent % of one core (limit $limit_cpu_percent %)"
# Under the sanitizers every call costs several times its own: the limit holds for the other builds.
if [ "${MV90_SANITIZED:-0}" != 1 ]; then
  awk -v c="$cpu_percent" -v l="$limit_cpu_percent" 'BEGIN { exit !(c < l) }' || gui_fail "the window spins: $cpu_percent %"
fi
gui_keys "$error" Return
gui_wait_gone '^mv90cfg$'

echo "the simulator back at the same path: Start polls again"
gui_start_sim "$sim" --device K:1:0
ln -sfn "$(head -n1 "$GUI_WORK/ports")" "$link"
size=$(gui_file_size "$GUI_TRACE")
gui_click "$main" "${start[@]}"
trace_grows_again() { [ "$(gui_file_size "$GUI_TRACE")" -gt $((size + 2000)) ]; }
gui_retry 10 trace_grows_again || gui_fail "the poll did not begin again"
gui_not_found '^mv90cfg$' || gui_fail "an error box came with the port back"

gui_click "$main" "${leave[@]}"
cfg_ended() { ! kill -0 "$GUI_CFG_PID" 2>/dev/null; }
gui_retry 10 cfg_ended || gui_fail "mv90cfg is still running after Выход"
wait "$GUI_CFG_PID" || gui_fail "mv90cfg ended with status $?"
echo "PASS"
