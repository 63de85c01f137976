#!/usr/bin/env bash
# The desktop window under Xvfb, driven with xdotool against an MV94 on mv90sim: the main
# window's size and place, the Start button at its place in the top bar, the boxes an MV94
# poll fills, the bottom bar redrawn clean, the drop-down lists, every dialog with the frame
# it asks for, the save dialog, Enter on a focused «Выход» or «Отмена», the message boxes of
# a device that does not answer, and nothing written to the output streams. With "openbox" the same runs under that window manager, which draws the
# frames. Screenshots of each are left in OUTDIR.
# Usage: window_test.sh MV90CFG MV90SIM OUTDIR [openbox]
set -euo pipefail
cfg=$1 sim=$2 out=$3 wm=${4:-}
source "$(dirname "$0")/session.sh"
GUI_SHOTS=$out
trap gui_cleanup EXIT
mkdir -p "$out"
rm -f "$out"/*.png

main_title='^Программа конфигурирования приборов серии MV90 версия 1\.0 октябрь 2011$'
# Client coordinates of the buttons of the top bar (centres); the MV94 boxes are in session.sh.
start=(343 10) settings=(452 10) usertext=(504 10) calibr=(562 10) cuts=(623 10) leave=(668 10)
address=(160 10) baudrate=(100 10)
label1=330x20+1+376  # the model line of the bottom bar

# Checks that window $1 shows a client area of $2 x $3 at $4,$5 on the screen.
expect_geometry() {
  at_place() { [ "$(gui_geometry "$1")" = "$4 $5 $2 $3" ]; }
  gui_retry 2 at_place "$@" || gui_fail "window '$6' at/size $(gui_geometry "$1"), expected $4 $5 $2 $3"
}

# Checks the client size of window $1 and that it is centred on the main window.
expect_centred() {
  local mx my mw mh
  read -r mx my mw mh <<<"$(gui_geometry "$main")"
  expect_geometry "$1" "$2" "$3" $((mx + (mw - $2) / 2)) $((my + (mh - $3) / 2)) "$4"
}

# Motif hints (flags, functions, decorations) of the frames: a sizeable one with everything,
# a dialog frame that moves and closes, one without system menu that only moves.
sizeable_frame="0x3, 0x3e, 0x7e, 0x0, 0x0" dialog_frame="0x3, 0x24, 0x1a, 0x0, 0x0"
no_menu_frame="0x3, 0x4, 0xa, 0x0, 0x0"

# Checks the frame window $1 asks for ($2) and, under the window manager, that a dialog frame
# ($3 fixed) can be neither resized nor maximised; shoots the frame as frame_$4.png.
expect_frame() {
  local window=$1 hints=$2 fixed=$3 name=$4 actions left right top bottom x y w h
  [ "$(gui_property "$window" _MOTIF_WM_HINTS)" = "$hints" ] ||
    gui_fail "$name asks for the frame '$(gui_property "$window" _MOTIF_WM_HINTS)', not '$hints'"
  [ -n "$GUI_WM" ] || return 0
  actions=$(gui_property "$window" _NET_WM_ALLOWED_ACTIONS)
  if [ "$fixed" = fixed ] && grep -qE '_NET_WM_ACTION_(RESIZE|MAXIMIZE)' <<<"$actions"; then
    gui_fail "$name can be resized or maximised: $actions"
  fi
  IFS=', ' read -r left right top bottom <<<"$(gui_property "$window" _NET_FRAME_EXTENTS)"
  read -r x y w h <<<"$(gui_geometry "$window")"
  import -window root "$GUI_WORK/screen.png"
  convert "$GUI_WORK/screen.png" -crop "$((w + left + right))x$((h + top + bottom))+$((x - left))+$((y - top))" \
    +repage "$out/frame_$name.png"
}

# A digest of the pixels of the bottom bar's label in screenshot $1.
label1_pixels() {
  convert "$1" -crop "$label1" +repage ppm:- | md5sum
}

# True when the latest screenshot of the main window shows text in every MV94 box.
mv94_boxes_filled() {
  gui_shoot "$main" main_mv94 696 397
  [ -z "$(empty_boxes "$out/main_mv94.png")" ]
}

# Opens a dialog by a click (or keys) on the main window, checks its place and frame, shoots
# it, and closes it by clicking its button at x,y.
dialog() {
  local name=$1 title=$2 w=$3 h=$4 close_x=$5 close_y=$6 frame=$7 window
  shift 7
  "$@"
  window=$(gui_wait_window "$title")
  if [ "$name" = cuts ]; then
    expect_geometry "$window" "$w" "$h" 437 362 "$title"  # its own place on the screen
    expect_frame "$window" "$frame" sizeable "$name"
  else
    expect_centred "$window" "$w" "$h" "$title"
    expect_frame "$window" "$frame" fixed "$name"
  fi
  [ "$(gui_property "$window" _NET_WM_WINDOW_TYPE)" = _NET_WM_WINDOW_TYPE_DIALOG ] ||
    gui_fail "$title is not marked as a dialog: $(gui_property "$window" _NET_WM_WINDOW_TYPE)"
  gui_shoot "$window" "dialog_$name" "$w" "$h"
  gui_click "$window" "$close_x" "$close_y"
  gui_wait_gone "$title"
}

# Opens a dialog by clicking the main window at x,y, moves the focus with the keys given
# after them (typing a change on the way), presses Enter on the button that then has the
# focus, and waits for the dialog to close.
enter_on_focused() {
  local title=$1 x=$2 y=$3 window
  shift 3
  gui_click "$main" "$x" "$y"
  window=$(gui_wait_window "$title")
  gui_keys "$window" "$@" Return
  gui_wait_gone "$title" 5
}

# Waits for the message box titled $1, shoots it as $2, checks its frame and answers it with
# Enter.
message_box() {
  local window
  window=$(gui_wait_window "$1")
  read -r _ _ w h <<<"$(gui_geometry "$window")"
  gui_shoot "$window" "$2" "$w" "$h"
  expect_frame "$window" "$dialog_frame" fixed "$2"
  gui_keys "$window" Return
  gui_wait_gone "$1"
}

gui_start_xvfb
[ "$wm" = openbox ] && gui_start_openbox
gui_start_sim "$sim" --device K:1:0
gui_start_cfg "$cfg"

echo "main window: size, place and start state"
main=$(gui_wait_window "$main_title")
expect_geometry "$main" 696 397 204 312 "main"
expect_frame "$main" "$sizeable_frame" sizeable main
gui_shoot "$main" main_start 696 397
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

echo "the model line on a clean background: as a full redraw (a resize) draws it"
convert "$out/main_mv94.png" -crop "$label1" +repage "$out/bottom_bar_first_start.png"
xdotool windowsize --sync "$main" 697 397
xdotool windowsize --sync "$main" 696 397
redrawn() {
  gui_shoot "$main" main_redrawn 696 397
  [ "$(label1_pixels "$out/main_mv94.png")" = "$(label1_pixels "$out/main_redrawn.png")" ]
}
gui_retry 5 redrawn || gui_fail "the model line after the first Start differs from its full redraw (drawn over the old text?)"

echo "Тренд (Alt+G) beside the polling main window: its curves, the poll going on; Закрыть closes it"
gui_trend_beside_poll "$main"

echo "the baud rate list drops down under its box, not over the title bar"
read -r x y _ _ <<<"$(gui_geometry "$main")"
above_box=20x18+$((x + 80))+$((y - 19))  # over the box: the title bar, or the bare screen
under_box=20x10+$((x + 80))+$((y + 76))  # under it, between two rows of value boxes
screen_crop() {
  import -window root "$GUI_WORK/screen.png"
  convert "$GUI_WORK/screen.png" -crop "$1" +repage ppm:- | md5sum
}
above=$(screen_crop "$above_box") under=$(screen_crop "$under_box")
gui_click "$main" "${baudrate[@]}"
list_open() { [ "$(screen_crop "$under_box")" != "$under" ]; }
gui_retry 5 list_open || gui_fail "the baud rate list did not open under its box"
[ "$(screen_crop "$above_box")" = "$above" ] || gui_fail "the baud rate list covers the title bar"
convert "$GUI_WORK/screen.png" -crop 200x200+$((x + 20))+$((y - 10)) +repage "$out/dropdown_baudrate.png"
gui_keys "$main" Escape
list_closed() { [ "$(screen_crop "$under_box")" = "$under" ]; }
gui_retry 5 list_closed || gui_fail "the baud rate list did not close"

echo "dialogs"
dialog settings '^Изменение установок прибора$' 424 310 273 286 "$no_menu_frame" gui_click "$main" "${settings[@]}"
# Dialogs too narrow for their caption beside the buttons openbox keeps grow, controls centred.
dialog usertext '^Пользовательские данные$' 313 128 223 96 "$no_menu_frame" gui_click "$main" "${usertext[@]}"
dialog calibr '^Калибровка прибора$' 273 192 194 160 "$no_menu_frame" gui_click "$main" "${calibr[@]}"
dialog cuts '^Срезы$' 533 283 392 252 "$sizeable_frame" gui_click "$main" "${cuts[@]}"
dialog adc '^Чтение АЦП$' 695 326 202 292 "$dialog_frame" gui_keys "$main" alt+f

echo "the ADC form's save dialog: the program's own chooser; cancelled, it reads nothing"
gui_keys "$main" alt+f
adc=$(gui_wait_window '^Чтение АЦП$')
gui_click "$adc" 60 292
chooser=$(gui_wait_window '^Сохранить как$')
[ "$(gui_property "$chooser" WM_CLASS)" = "$(gui_property "$main" WM_CLASS)" ] ||
  gui_fail "the save dialog is a window of another toolkit: $(gui_property "$chooser" WM_CLASS)"
read -r _ _ w h <<<"$(gui_geometry "$chooser")"
gui_shoot "$chooser" dialog_save "$w" "$h"
gui_keys "$chooser" Escape
gui_wait_gone '^Сохранить как$'
gui_click "$adc" 202 292
gui_wait_gone '^Чтение АЦП$'

echo "Enter on a focused «Выход» or «Отмена» closes the dialog and writes nothing"
# Settings and calibration start at OK: two Tabs reach an input, Shift+Tab goes back to the
# cancel button. The user text starts in its edit box: two Tabs pass OK.
enter_on_focused '^Изменение установок прибора$' "${settings[@]}" Tab Tab 5 shift+Tab
enter_on_focused '^Пользовательские данные$' "${usertext[@]}" x Tab Tab
enter_on_focused '^Калибровка прибора$' "${calibr[@]}" Tab Tab 1 shift+Tab

echo "address 7, where nobody answers: the calibration refusal, the search, the not-found box"
gui_click "$main" "${address[@]}"
gui_keys "$main" ctrl+a 7
gui_click "$main" "${calibr[@]}"
message_box '^  Калибровка невозможна!$' box_calibr_refused
gui_click "$main" "${start[@]}"
search=$(gui_wait_window '^Прибор не найден$')
expect_centred "$search" 253 117 "search"
expect_frame "$search" "$dialog_frame" fixed search
gui_shoot "$search" dialog_search 253 117
gui_click "$search" 185 91
gui_wait_gone '^Прибор не найден$'
message_box '^                   Ошибка!$' box_not_found
gui_shoot "$main" main_not_found 696 397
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
# No dialog wrote anything: every write of a setting, the user text or a calibration value is
# a parameter write (type 160, cause 42).
! grep -E -- '--> 68 .. .. 68 .. .. A0 01 2A' "$GUI_TRACE" || gui_fail "a dialog closed with Enter on its cancel button wrote to the instrument"
[ ! -s "$GUI_WORK/cfg.log" ] || gui_fail "mv90cfg wrote to its output or error stream"
echo "PASS (screenshots in $out)"
