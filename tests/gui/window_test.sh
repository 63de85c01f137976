#!/usr/bin/env bash
# The desktop window under Xvfb, driven with xdotool against an MV94 on mv90sim: the main
# window's size and place, the Start button at its place in the top bar, the boxes an MV94
# poll fills, every dialog, and the message boxes of a device that does not answer.
# Screenshots of each are left in OUTDIR.
# Usage: window_test.sh MV90CFG MV90SIM OUTDIR
set -euo pipefail
cfg=$1 sim=$2 out=$3
source "$(dirname "$0")/session.sh"
trap gui_cleanup EXIT
mkdir -p "$out"
rm -f "$out"/*.png

main_title='^Программа конфигурирования приборов серии MV90 версия 1\.0 октябрь 2011$'
# Client coordinates of the buttons of the top bar (centres) and of the boxes an MV94 shows.
start=(343 10) settings=(452 10) usertext=(504 10) calibr=(562 10) cuts=(623 10) leave=(668 10)
address=(160 10)
mv94_boxes=(
  "EditUa 26 51 130 21" "EditUb 26 90 130 21" "EditUc 26 129 130 21"
  "EditIa 189 51 130 21" "EditIb 189 90 130 21" "EditIc 189 129 130 21"
  "EditPa 355 51 130 21" "EditPb 355 90 130 21" "EditPc 355 129 130 21" "EditP 355 162 130 21"
  "EditQa 516 51 130 21" "EditQb 516 90 130 21" "EditQc 516 129 130 21" "EditQ 516 162 130 21"
  "EditK 117 162 130 21" "EditKn 26 228 105 21" "EditKt 178 228 105 21"
  "EditMin1 355 213 130 21" "EditMax1 521 213 130 21" "EditMin2 355 250 130 21" "EditMax2 521 250 130 21"
  "EditDate 156 266 105 21" "EditTime 156 284 105 21" "EditUserText 39 326 252 21" "EditStatus 425 310 117 21"
)
label1=330x20+1+376  # the model line of the bottom bar

# Takes a screenshot of window $1 into $out/$2.png and checks that it is the size of the
# client area, $3 x $4, and not blank.
shoot() {
  local file="$out/$2.png" info
  import -window "$1" "$file"
  info=$(convert "$file" -format '%w %h %[fx:standard_deviation]' info:)
  read -r w h deviation <<<"$info"
  [ "$w $h" = "$3 $4" ] || gui_fail "$2.png is ${w}x$h, not $3x$4"
  awk -v d="$deviation" 'BEGIN { exit !(d > 0.05) }' || gui_fail "$2.png is blank (deviation $deviation)"
}

# Checks that window $1 shows a client area of $2 x $3 at $4,$5 on the screen.
expect_geometry() {
  local got
  got=$(gui_geometry "$1")
  [ "$got" = "$4 $5 $2 $3" ] || gui_fail "window '$6' at/size $got, expected $4 $5 $2 $3"
}

# Checks the client size of window $1 and that it is centred on the main window.
expect_centred() {
  local mx my mw mh
  read -r mx my mw mh <<<"$(gui_geometry "$main")"
  expect_geometry "$1" "$2" "$3" $((mx + (mw - $2) / 2)) $((my + (mh - $3) / 2)) "$4"
}

# A digest of the pixels of the bottom bar's label in screenshot $1.
label1_pixels() {
  convert "$1" -crop "$label1" +repage ppm:- | md5sum
}

# Lists the boxes in which $1 shows no text.
empty_boxes() {
  gui_dark_pixels "$1" "${mv94_boxes[@]}" | awk '$2 < 10 { print $1 }'
}

# True when the latest screenshot of the main window shows text in every MV94 box.
mv94_boxes_filled() {
  shoot "$main" main_mv94 696 397
  [ -z "$(empty_boxes "$out/main_mv94.png")" ]
}

# Opens a dialog by a click (or keys) on the main window, checks and shoots it, and closes
# it by clicking its button at x,y.
dialog() {
  local name=$1 title=$2 w=$3 h=$4 close_x=$5 close_y=$6 window
  shift 6
  "$@"
  window=$(gui_wait_window "$title")
  if [ "$name" = cuts ]; then
    expect_geometry "$window" "$w" "$h" 437 362 "$title"  # its own place on the screen
  else
    expect_centred "$window" "$w" "$h" "$title"
  fi
  shoot "$window" "dialog_$name" "$w" "$h"
  gui_click "$window" "$close_x" "$close_y"
  gui_wait_gone "$title"
}

# Waits for the message box titled $1, shoots it as $2 and answers it with Enter.
message_box() {
  local window
  window=$(gui_wait_window "$1")
  read -r _ _ w h <<<"$(gui_geometry "$window")"
  shoot "$window" "$2" "$w" "$h"
  gui_keys "$window" Return
  gui_wait_gone "$1"
}

gui_start_xvfb
gui_start_sim "$sim" --device K:1:0
gui_start_cfg "$cfg"

echo "main window: size, place and start state"
main=$(gui_wait_window "$main_title")
expect_geometry "$main" 696 397 204 312 "main"
shoot "$main" main_start 696 397
[ "$(empty_boxes "$out/main_start.png" | wc -l)" -eq ${#mv94_boxes[@]} ] || gui_fail "boxes show text before any poll"
[ "$(gui_file_size "$GUI_TRACE")" -eq 0 ] || gui_fail "the trace file is not empty at start"

echo "Start at 317,0 52x20 of the top bar begins the poll"
gui_click "$main" "${start[@]}"
trace_grows() { [ "$(gui_file_size "$GUI_TRACE")" -gt 0 ]; }
gui_retry 5 trace_grows || gui_fail "clicking at the Start button's place did not begin the poll"

echo "an MV94 poll fills every box of its type"
gui_retry 15 mv94_boxes_filled || gui_fail "boxes without text after the poll: $(empty_boxes "$out/main_mv94.png" | tr '\n' ' ')"
[ "$(label1_pixels "$out/main_start.png")" != "$(label1_pixels "$out/main_mv94.png")" ] ||
  gui_fail "the bottom bar still shows the start text after the identification"

echo "dialogs"
dialog settings '^Изменение установок прибора$' 424 310 273 286 gui_click "$main" "${settings[@]}"
dialog usertext '^Пользовательские данные$' 273 128 203 96 gui_click "$main" "${usertext[@]}"
dialog calibr '^Калибровка прибора$' 239 192 177 160 gui_click "$main" "${calibr[@]}"
dialog cuts '^Срезы$' 533 283 392 252 gui_click "$main" "${cuts[@]}"
dialog adc '^Чтение АЦП$' 267 326 202 292 gui_keys "$main" alt+f

echo "address 7, where nobody answers: the calibration refusal, the search, the not-found box"
gui_click "$main" "${address[@]}"
gui_keys "$main" ctrl+a 7
gui_click "$main" "${calibr[@]}"
message_box '^  Калибровка невозможна!$' box_calibr_refused
gui_click "$main" "${start[@]}"
search=$(gui_wait_window '^Прибор не найден$')
expect_centred "$search" 229 117 "search"
shoot "$search" dialog_search 229 117
gui_click "$search" 173 91
gui_wait_gone '^Прибор не найден$'
message_box '^                   Ошибка!$' box_not_found
shoot "$main" main_not_found 696 397
[ "$(label1_pixels "$out/main_start.png")" = "$(label1_pixels "$out/main_not_found.png")" ] ||
  gui_fail "the bottom bar does not show the not-found text again"

echo "Выход ends the program and writes the trace out"
gui_click "$main" "${leave[@]}"
cfg_ended() { ! kill -0 "$GUI_CFG_PID" 2>/dev/null; }
gui_retry 10 cfg_ended || gui_fail "mv90cfg is still running after Выход"
wait "$GUI_CFG_PID" || gui_fail "mv90cfg ended with status $?"
trace_has() { grep -q -- "$1" "$GUI_TRACE" || gui_fail "the trace has no line '$1'"; }
trace_has '--> 68 08 08 68 43 00 A0 01 2B 00 7A 00 89 16'
trace_has '<-- 68 0A 0A 68 08 00 A0 01 2B 00 7A 00 01 4B'
trace_has '--> 68 08 08 68 43 07 A0 01 2B 07 7A 00 97 16'
echo "PASS (screenshots in $out)"
