# shellcheck shell=bash
# A private X session for driving mv90cfg: its own Xvfb display, an mv90sim line, the program
# in a working folder of its own, and xdotool helpers. Sourced by the window test and the
# poll benchmark. Everything started here is ended by gui_cleanup (set as the EXIT trap).

# Set here for the scripts that source this file: the working folder, the simulated port,
# the program's process id, its trace file, the moment it was launched and the window
# manager running (empty for none). GUI_SHOTS, the folder of the screenshots, is set by the
# script.
# shellcheck disable=SC2034
GUI_PIDS=() GUI_WORK="" GUI_PORT="" GUI_CFG_PID="" GUI_TRACE="" GUI_LAUNCH_NS=0 GUI_WM="" GUI_SHOTS=""

gui_fail() {
  echo "FAIL: $*" >&2
  local log
  for log in "$GUI_WORK"/cfg.log "$GUI_WORK"/sim.log "$GUI_WORK"/xvfb.log; do
    [ -s "$log" ] && { echo "--- $(basename "$log"):" >&2; tail -n 20 "$log" >&2; }
  done
  exit 1
}

gui_cleanup() {
  local i
  for ((i = ${#GUI_PIDS[@]} - 1; i >= 0; i--)); do
    kill "${GUI_PIDS[i]}" 2>/dev/null || true
    wait "${GUI_PIDS[i]}" 2>/dev/null || true
  done
  GUI_PIDS=()
  [ -n "$GUI_WORK" ] && rm -rf "$GUI_WORK"
  GUI_WORK=""
}

# Runs "$@" every 20 ms until it succeeds, for at most $1 seconds; false on time-out.
gui_retry() {
  local seconds=$1
  shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    [ $SECONDS -ge $deadline ] && return 1
    sleep 0.02
  done
}

# Starts Xvfb on a free display and exports DISPLAY. A display number given to Xvfb is taken
# under its lock file, so two servers never share it: a server that finds its number taken
# exits, and the next number is tried. Xvfb writes the number to fd 3 once it accepts clients;
# the display counts as started only once a client has connected to it.
gui_start_xvfb() {
  GUI_WORK=$(mktemp -d)
  local number=$((100 + RANDOM % 800)) pid
  for _ in {1..10}; do
    # -noreset: an X server resets when its last client leaves, and refuses connections while
    # it does, so the program started after the check below could find no display.
    Xvfb ":$number" -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$GUI_WORK/display" \
      2>"$GUI_WORK/xvfb.log" &
    pid=$!
    GUI_PIDS+=("$pid")
    xvfb_settled() { [ -s "$GUI_WORK/display" ] || ! kill -0 "$pid" 2>/dev/null; }
    gui_retry 10 xvfb_settled || gui_fail "Xvfb did not start: $(cat "$GUI_WORK/xvfb.log")"
    if [ -s "$GUI_WORK/display" ] && kill -0 "$pid" 2>/dev/null; then
      export DISPLAY=":$number"
      display_answers() { xdotool getdisplaygeometry >/dev/null 2>&1; }
      gui_retry 5 display_answers && return
      echo "Xvfb on :$number took no client; trying another display: $(cat "$GUI_WORK/xvfb.log")" >&2
      kill "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
    number=$((number + 1))
  done
  gui_fail "Xvfb found no free display: $(cat "$GUI_WORK/xvfb.log")"
}

# Starts openbox on the display, as a desktop user runs it, and waits until it manages the
# screen; sets GUI_WM. Its configuration is its own default, kept away from the user's.
gui_start_openbox() {
  mkdir -p "$GUI_WORK/xdg"
  XDG_CONFIG_HOME="$GUI_WORK/xdg" openbox --sm-disable >"$GUI_WORK/openbox.log" 2>&1 &
  GUI_PIDS+=("$!")
  wm_manages() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
  gui_retry 10 wm_manages || gui_fail "openbox did not start: $(cat "$GUI_WORK/openbox.log")"
  GUI_WM=openbox
}

# Starts mv90sim with the given options on one pseudo-terminal; sets GUI_PORT to its path.
gui_start_sim() {
  local sim=$1
  shift
  # A second simulator's ports must not be read from the first one's file before the shell
  # has truncated it for the new one.
  rm -f "$GUI_WORK/ports"
  "$sim" "$@" >"$GUI_WORK/ports" 2>"$GUI_WORK/sim.log" &
  GUI_PIDS+=("$!")
  gui_retry 10 test -s "$GUI_WORK/ports" || gui_fail "mv90sim did not start: $(cat "$GUI_WORK/sim.log")"
  GUI_PORT=$(head -n1 "$GUI_WORK/ports")
}

# Starts mv90cfg (the command "$@") in $GUI_WORK/run with the simulated port listed; sets
# GUI_CFG_PID and GUI_LAUNCH_NS (the moment it was launched, in nanoseconds). Its home is a
# folder of the session, so that what FLTK keeps there (the file chooser's settings) stays out
# of the user's.
gui_start_cfg() {
  mkdir -p "$GUI_WORK/run" "$GUI_WORK/home"
  GUI_TRACE="$GUI_WORK/run/io_debug.txt"
  GUI_LAUNCH_NS=$(date +%s%N)
  (cd "$GUI_WORK/run" && HOME="$GUI_WORK/home" MV90_PORTS="$GUI_PORT" exec "$@" >"$GUI_WORK/cfg.log" 2>&1) &
  GUI_CFG_PID=$!
  GUI_PIDS+=("$GUI_CFG_PID")
}

# The id of the mapped window whose title matches the regular expression $1, if any.
gui_find() {
  xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1
}

gui_found() { [ -n "$(gui_find "$1")" ]; }
gui_not_found() { [ -z "$(gui_find "$1")" ]; }

# Waits for the window titled $1 to be mapped and prints its id.
gui_wait_window() {
  gui_retry "${2:-10}" gui_found "$1" || gui_fail "no window titled '$1' appeared"
  gui_find "$1"
}

gui_wait_gone() {
  gui_retry "${2:-10}" gui_not_found "$1" || gui_fail "the window titled '$1' did not close"
}

# Clicks at x,y inside the client area of window $1.
gui_click() {
  xdotool mousemove --window "$1" "$2" "$3" click 1
}

# Presses keys in window $1: with no window manager they go where the pointer is; a window
# manager gives them to the window it has activated.
gui_keys() {
  local window=$1
  shift
  if [ -n "$GUI_WM" ]; then
    xdotool windowactivate --sync "$window" key "$@"
  else
    xdotool mousemove --window "$window" 5 5 key "$@"
  fi
}

# "X Y W H": the window's place on the screen and the size of its client area. (xdotool's
# own geometry adds the offset of a window manager's frame to the place once more.)
gui_geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF }
    /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print x, y, w, h }'
}

# The values of property $2 of window $1 as xprop prints them ("0x3, 0x4, 0xa, 0x0, 0x0"),
# or nothing when the window has none.
gui_property() {
  xprop -id "$1" "$2" 2>/dev/null | sed -n 's/^[^=]* = //p'
}

gui_file_size() { stat -c %s "$1" 2>/dev/null || echo 0; }

# Takes a screenshot of window $1 into $GUI_SHOTS/$2.png and checks that it is the size of
# the client area, $3 x $4, and not blank.
gui_shoot() {
  local file="$GUI_SHOTS/$2.png" info w h deviation
  import -window "$1" "$file"
  info=$(convert "$file" -format '%w %h %[fx:standard_deviation]' info:)
  read -r w h deviation <<<"$info"
  [ "$w $h" = "$3 $4" ] || gui_fail "$2.png is ${w}x$h, not $3x$4"
  awk -v d="$deviation" 'BEGIN { exit !(d > 0.05) }' || gui_fail "$2.png is blank (deviation $deviation)"
}

# Opens the trend of the MV94 polled in main window $1 with Alt+G, shoots it after a few
# passes, and closes it with «Закрыть»; the poll must go on while it is open and after.
gui_trend_beside_poll() {
  local trend size
  gui_keys "$1" alt+g
  trend=$(gui_wait_window '^Тренд: Ватт-варметр MV94, версия 1$' 20)
  sleep 3  # a few passes drawn
  gui_shoot "$trend" dialog_trend 780 460
  size=$(gui_file_size "$GUI_TRACE")
  trace_moved() { [ "$(gui_file_size "$GUI_TRACE")" != "$size" ]; }
  gui_retry 5 trace_moved || gui_fail "the poll stopped when the trend opened"
  gui_click "$trend" 694 419
  gui_wait_gone '^Тренд' 20
  size=$(gui_file_size "$GUI_TRACE")
  gui_retry 5 trace_moved || gui_fail "the poll stopped when the trend closed"
}

# For each box "NAME X Y W H" given after the screenshot $1, prints "NAME N": the number of
# dark pixels inside the box, 3 pixels in from its edges (its frame left out).
gui_dark_pixels() {
  local shot=$1
  shift
  convert "$shot" -colorspace Gray -threshold 50% -compress none pbm:- |
    awk -v boxes="$(printf '%s\n' "$@")" '
      NR == 1 { next }
      NR == 2 { width = $1; next }
      { for (i = 1; i <= NF; i++) { if ($i == 1) dark[p] = 1; p++ } }
      END {
        n = split(boxes, list, "\n")
        for (b = 1; b <= n; b++) {
          split(list[b], f, " ")
          count = 0
          for (y = f[3] + 3; y < f[3] + f[5] - 3; y++)
            for (x = f[2] + 3; x < f[2] + f[4] - 3; x++)
              if ((y * width + x) in dark) count++
          print f[1], count
        }
      }'
}

# The value boxes an MV94 fills in the main window: name, then x y w h in its client area.
mv94_boxes=(
  "EditUa 26 51 130 21" "EditUb 26 90 130 21" "EditUc 26 129 130 21"
  "EditIa 189 51 130 21" "EditIb 189 90 130 21" "EditIc 189 129 130 21"
  "EditPa 355 51 130 21" "EditPb 355 90 130 21" "EditPc 355 129 130 21" "EditP 355 162 130 21"
  "EditQa 516 51 130 21" "EditQb 516 90 130 21" "EditQc 516 129 130 21" "EditQ 516 162 130 21"
  "EditK 117 162 130 21" "EditKn 26 228 105 21" "EditKt 178 228 105 21"
  "EditMin1 355 213 130 21" "EditMax1 521 213 130 21" "EditMin2 355 250 130 21" "EditMax2 521 250 130 21"
  "EditDate 156 266 105 21" "EditTime 156 284 105 21" "EditUserText 39 326 252 21" "EditStatus 425 310 117 21"
)

# Lists the MV94 boxes in which the screenshot $1 of the main window shows no text.
empty_boxes() {
  gui_dark_pixels "$1" "${mv94_boxes[@]}" | awk '$2 < 10 { print $1 }'
}
