#!/usr/bin/env bash
# The window polling an MV94 on mv90sim when the simulator exits (the pseudo-terminal's other
# side closes and its device node goes away): the window lives on without spinning, Stop ends
# the poll, and the next Start shows the port error. While nothing answers, the poll repeats
# its first request at every reply-timer period (about 100 exchanges a second at 19200 baud,
# each one wake-up of the program), which costs the window 0.7 to 1.3 % of a core here; the
# limit of 2 % tells that from a spin (100 %).
# Usage: vanished_port_test.sh MV90CFG MV90SIM
set -euo pipefail
cfg=$1 sim=$2
source "$(dirname "$0")/session.sh"
trap gui_cleanup EXIT

main_title='^Программа конфигурирования приборов серии MV90 версия 1\.0 октябрь 2011$'
start=(343 10) stop=(392 10) leave=(668 10)
measure_s=10 limit_cpu_percent=2

gui_start_xvfb
gui_start_sim "$sim" --device K:1:0
sim_pid=${GUI_PIDS[-1]}
gui_start_cfg "$cfg"
main=$(gui_wait_window "$main_title")

echo "the poll runs, then the simulator exits"
gui_click "$main" "${start[@]}"
trace_grows() { [ "$(gui_file_size "$GUI_TRACE")" -gt 2000 ]; }
gui_retry 10 trace_grows || gui_fail "the poll did not begin"
kill "$sim_pid"
wait "$sim_pid" 2>/dev/null || true
gui_retry 5 test ! -e "$GUI_PORT" || gui_fail "the port $GUI_PORT is still there"
sleep 1

echo "nothing answers: no crash, no spinning"
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
ticks0=$(cpu_ticks "$GUI_CFG_PID")
sleep "$measure_s"
ticks1=$(cpu_ticks "$GUI_CFG_PID")
kill -0 "$GUI_CFG_PID" 2>/dev/null || gui_fail "mv90cfg ended when its port vanished"
cpu_percent=$(awk -v t=$((ticks1 - ticks0)) -v hz="$(getconf CLK_TCK)" -v s="$measure_s" \
  'BEGIN { printf "%.2f", 100 * t / hz / s }')
echo "CPU while nothing answers: $cpu_percent % of one core (limit $limit_cpu_percent %)"
# Under the sanitizers every call costs several times its own: the limit holds for the other builds.
if [ "${MV90_SANITIZED:-0}" != 1 ]; then
  awk -v c="$cpu_percent" -v l="$limit_cpu_percent" 'BEGIN { exit !(c < l) }' || gui_fail "the window spins: $cpu_percent %"
fi

echo "Stop ends the poll"
gui_click "$main" "${stop[@]}"
sleep 0.5
size=$(gui_file_size "$GUI_TRACE")
sleep 1
[ "$(gui_file_size "$GUI_TRACE")" = "$size" ] || gui_fail "the poll goes on after Stop"

echo "the next Start shows the port error"
gui_click "$main" "${start[@]}"
error=$(gui_wait_window '^mv90cfg$')
gui_keys "$error" Return
gui_wait_gone '^mv90cfg$'

gui_click "$main" "${leave[@]}"
cfg_ended() { ! kill -0 "$GUI_CFG_PID" 2>/dev/null; }
gui_retry 10 cfg_ended || gui_fail "mv90cfg is still running after Выход"
wait "$GUI_CFG_PID" || gui_fail "mv90cfg ended with status $?"
echo "PASS"
