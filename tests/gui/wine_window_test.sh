#!/usr/bin/env bash
# mv90cfg.exe under wine on a private Xvfb display, against an MV94 on mv90sim whose
# pseudo-terminal is COM2 of a throw-away wine prefix (the port the main window selects at
# start): the main window's client area, a poll begun by a click on Старт (the trace grows,
# every box of the MV94 fills), each dialog opening at its size and closing, a series of ADC
# samples saved through the save dialog, and the message boxes and search of an address
# where nobody answers. openbox manages the windows, so that the X window of a form is its
# client area, as Windows draws the frame around it. Screenshots of each are left in OUTDIR.
# Usage: wine_window_test.sh MV90CFG_EXE MV90SIM OUTDIR
set -euo pipefail
exe=$(realpath "$1") sim=$2 out=$3
source "$(dirname "$0")/session.sh"
GUI_SHOTS=$out
mkdir -p "$out"
rm -f "$out"/*.png

# The prefix's wine processes end with its wine server; then the session's own processes.
wine_cleanup() {
  [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ] && wineserver -k 2>/dev/null || true
  gui_cleanup
}
trap wine_cleanup EXIT

main_title='^Программа конфигурирования приборов серии MV90 версия 1\.0 октябрь 2011$'
# Client coordinates of the buttons of the top bar (centres); the MV94 boxes are in session.sh.
start=(343 10) settings=(452 10) usertext=(504 10) calibr=(562 10) cuts=(623 10) leave=(668 10)
address=(160 10)

# As gui_shoot, for a window that shows no changing values: wine paints a window a while after
# it is mapped, so the screenshot is taken again until two in a row are the same.
shoot_settled() {
  local file="$out/$2.png" before
  import -window "$1" "$file"
  pixels_settled() {
    before=$(convert "$file" rgb:- | md5sum)
    sleep 0.2
    import -window "$1" "$file"
    [ "$(convert "$file" rgb:- | md5sum)" = "$before" ]
  }
  gui_retry 10 pixels_settled "$1" || gui_fail "$2.png: the window's pixels did not settle"
  gui_shoot "$@"
}

# Checks that window $1 (titled $4) shows a client area of $2 x $3.
expect_size() {
  local got
  read -r _ _ w h <<<"$(gui_geometry "$1")"
  got="$w $h"
  [ "$got" = "$2 $3" ] || gui_fail "window '$4' has a client area of $got, not $2 $3"
}

# Checks that window $1 (titled $2) is centred on the main window. Wine places the outer
# frames, whose sizes differ a little from the window manager's, so a few pixels are allowed.
expect_centred() {
  local mx my mw mh x y w h
  read -r mx my mw mh <<<"$(gui_geometry "$main")"
  read -r x y w h <<<"$(gui_geometry "$1")"
  awk -v dx=$(((2 * x + w) - (2 * mx + mw))) -v dy=$(((2 * y + h) - (2 * my + mh))) \
    'BEGIN { exit !(dx * dx <= 256 && dy * dy <= 256) }' ||
    gui_fail "window '$2' at $x,$y ${w}x$h is not centred on the main window at $mx,$my ${mw}x$mh"
}

mv94_boxes_filled() {
  xdotool mousemove --window "$main" 690 390
  gui_shoot "$main" main_mv94 696 397
  [ -z "$(empty_boxes "$out/main_mv94.png")" ]
}

# Opens a dialog by a click (or keys) on the main window, checks and shoots it, and closes
# it by clicking its button at x,y.
dialog() {
  local name=$1 title=$2 w=$3 h=$4 close_x=$5 close_y=$6 window
  shift 6
  "$@"
  window=$(gui_wait_window "$title" 20)
  expect_size "$window" "$w" "$h" "$title"
  is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
  gui_retry 10 is_active "$window" || gui_fail "$title opened inactive: $(xdotool getactivewindow getwindowname)"
  [ "$name" = cuts ] || expect_centred "$window" "$title"  # the snapshot dialog has a place of its own
  shoot_settled "$window" "dialog_$name" "$w" "$h"
  gui_click "$window" "$close_x" "$close_y"
  gui_wait_gone "$title" 20
}

# Waits for the message box titled $1, shoots it as $2 and answers it with Enter.
message_box() {
  local window
  window=$(gui_wait_window "$1" 20)
  read -r _ _ w h <<<"$(gui_geometry "$window")"
  shoot_settled "$window" "$2" "$w" "$h"
  gui_keys "$window" Return
  gui_wait_gone "$1" 20
}

# A window manager on the private display; it is running once it names its check window.
start_openbox() {
  openbox --sm-disable >"$GUI_WORK/openbox.log" 2>&1 &
  GUI_PIDS+=("$!")
  wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
  gui_retry 10 wm_running || gui_fail "openbox did not start: $(cat "$GUI_WORK/openbox.log")"
}

# A new wine prefix whose COM2 is the simulator's pseudo-terminal: the link in dosdevices
# for this run, and the registry's port map, by which wine makes the link when it starts.
start_wine_prefix() {
  export WINEPREFIX="$GUI_WORK/prefix" WINEDEBUG=-all LC_ALL=ru_RU.UTF-8 WINEDLLOVERRIDES="mscoree,mshtml="
  wineboot -i >"$GUI_WORK/wineboot.log" 2>&1 || gui_fail "wineboot failed: $(tail -n 5 "$GUI_WORK/wineboot.log")"
  wine reg add 'HKLM\Software\Wine\Ports' /v COM2 /d "$GUI_PORT" /f >/dev/null 2>&1 ||
    gui_fail "the port map of the wine prefix could not be written"
  wineserver -w
  ln -sfn "$GUI_PORT" "$WINEPREFIX/dosdevices/com2"
}

start_cfg() {
  mkdir -p "$GUI_WORK/run"
  GUI_TRACE="$GUI_WORK/run/io_debug.txt"
  (cd "$GUI_WORK/run" && exec wine "$exe" >"$GUI_WORK/cfg.log" 2>&1) &
  GUI_CFG_PID=$!
  GUI_PIDS+=("$GUI_CFG_PID")
}

gui_start_xvfb
start_openbox
gui_start_sim "$sim" --device K:1:0
start_wine_prefix
start_cfg

echo "main window: its client area and start state"
main=$(gui_wait_window "$main_title" 60)
expect_size "$main" 696 397 "main"
shoot_settled "$main" main_start 696 397
[ "$(empty_boxes "$out/main_start.png" | wc -l)" -eq ${#mv94_boxes[@]} ] || gui_fail "boxes show text before any poll"

echo "Старт at 317,0 52x20 of the top bar begins the poll on COM2"
gui_click "$main" "${start[@]}"
trace_grows() { [ "$(gui_file_size "$GUI_TRACE")" -gt 0 ]; }
gui_retry 10 trace_grows || gui_fail "clicking at the Start button's place did not begin the poll"

echo "an MV94 poll fills every box of its type"
gui_retry 20 mv94_boxes_filled || gui_fail "boxes without text after the poll: $(empty_boxes "$out/main_mv94.png" | tr '\n' ' ')"

echo "Тренд (Alt+G) beside the polling main window: its curves, the poll going on; Закрыть closes it"
gui_trend_beside_poll "$main"

echo "dialogs"
dialog settings '^Изменение установок прибора$' 424 310 273 286 gui_click "$main" "${settings[@]}"
dialog usertext '^Пользовательские данные$' 273 128 203 96 gui_click "$main" "${usertext[@]}"
dialog calibr '^Калибровка прибора$' 239 192 177 160 gui_click "$main" "${calibr[@]}"
dialog cuts '^Срезы$' 533 283 392 252 gui_click "$main" "${cuts[@]}"
dialog adc '^Чтение АЦП$' 695 326 202 292 gui_keys "$main" alt+f

echo "Прочитать in the ADC dialog: the save dialog, then 20 samples into the file typed"
gui_keys "$main" alt+f
adc=$(gui_wait_window '^Чтение АЦП$' 20)
gui_click "$adc" 40 215  # the sample count
gui_keys "$adc" ctrl+a 2 0 Tab
gui_keys "$adc" Return  # the focus is on the memo: Enter clicks Прочитать, the default button
save=$(gui_wait_window '^(Сохранить как|Save As)$' 20)
mkdir "$GUI_WORK/run/sub"
gui_keys "$save" s u b backslash s a m p l e s Return
samples="$GUI_WORK/run/sub/samples.txt"  # the default extension added
samples_written() { [ -f "$samples" ] && [ "$(tr -cd '\n' <"$samples" | wc -c)" -eq 20 ]; }
gui_retry 20 samples_written || gui_fail "the save dialog's file sub\\samples.txt has no 20 lines"
grep -qvxE '[0-9]+'$'\r' "$samples" && gui_fail "samples.txt holds lines other than decimal samples with CR LF"
gui_shoot "$adc" dialog_adc_read 695 326
gui_click "$adc" 202 292
gui_wait_gone '^Чтение АЦП$' 20

echo "address 7, where nobody answers: the calibration refusal, the search, the not-found box"
gui_click "$main" "${address[@]}"
gui_keys "$main" ctrl+a 7
gui_click "$main" "${calibr[@]}"
message_box '^  Калибровка невозможна!$' box_calibr_refused
gui_click "$main" "${start[@]}"
search=$(gui_wait_window '^Прибор не найден$' 20)
expect_size "$search" 229 117 "search"
expect_centred "$search" "search"
shoot_settled "$search" dialog_search 229 117
gui_click "$search" 173 91
gui_wait_gone '^Прибор не найден$' 20
message_box '^                   Ошибка!$' box_not_found

echo "Выход ends the program and writes the trace out"
gui_click "$main" "${leave[@]}"
cfg_ended() { ! kill -0 "$GUI_CFG_PID" 2>/dev/null; }
gui_retry 20 cfg_ended || gui_fail "mv90cfg.exe is still running after Выход"
wait "$GUI_CFG_PID" || gui_fail "mv90cfg.exe ended with status $?"
grep -q -- '--> 68 08 08 68 43 00 A0 01 2B 00 7A 00 89 16' "$GUI_TRACE" || gui_fail "the trace has no identification request"
grep -q -- '<-- 68 0A 0A 68 08 00 A0 01 2B 00 7A 00 01 4B' "$GUI_TRACE" || gui_fail "the trace has no identification reply"
grep -q -- '--> 68 08 08 68 43 07 A0 01 2B 07 7A 00 97 16' "$GUI_TRACE" || gui_fail "the trace has no request to address 7"
echo "PASS (screenshots in $out)"
