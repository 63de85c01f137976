#!/usr/bin/env bash
# mv90ctl.exe under wine against mv90sim, whose pseudo-terminals are mapped as COM ports of the
# wine prefix (links comN in its dosdevices folder), so every byte goes through the Win32
# serial calls: identification and poll over FT1.2 and Modbus RTU, the spooler's port list,
# the trace file, the user text in the OEM code page, the address search, the port list, a port
# that cannot be opened and its cause, a port that vanishes, text on a console, and output bytes
# equal to those of the Linux mv90ctl.
# Usage: ctl_wine_e2e.sh MV90CTL_EXE MV90SIM LINUX_MV90CTL   (WINEPREFIX set, wineboot done)
set -euo pipefail
ctl_exe=$(realpath "$1")
sim=$(realpath "$2")
ctl_linux=$(realpath "$3")
: "${WINEPREFIX:?needs the wine prefix to map the ports in}"
export LC_ALL=${LC_ALL:-ru_RU.UTF-8} WINEDEBUG=${WINEDEBUG:--all}

work=$(mktemp -d)
sims=()
links=()
cleanup() {
  for pid in "${sims[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait
  rm -f "${links[@]}"
  rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "$0")/checks.sh"
has_line() { grep -qxF -- "$2" "$1"; }
has_match() { grep -qE -- "$2" "$1"; }
line_is() { [ "$(sed -n "$2p" "$1")" = "$3" ]; }

# start_sim N OPTIONS...: mv90sim on a new pseudo-terminal, mapped as COMN; its path in pty_N.
start_sim() {
  local n=$1
  shift
  "$sim" "$@" >"$work/sim$n" &
  sims+=($!)
  for _ in $(seq 100); do
    [ -s "$work/sim$n" ] && break
    sleep 0.05
  done
  local pty
  pty=$(head -1 "$work/sim$n")
  ln -sfn "$pty" "$WINEPREFIX/dosdevices/com$n"
  links+=("$WINEPREFIX/dosdevices/com$n")
  printf -v "pty_$n" '%s' "$pty"
}

# ctl DIR ARGS...: mv90ctl.exe in the working directory DIR; DIR/out, DIR/err, DIR/code.
ctl() {
  local dir=$work/$1
  shift
  mkdir -p "$dir"
  local code=0
  (cd "$dir" && wine "$ctl_exe" "$@" >out 2>err) || code=$?
  echo "$code" >"$dir/code"
}
exit_code() { [ "$(cat "$work/$1/code")" = "$2" ]; }

# The dates the clock synchronisation frames of TRACE sent (ASDU type 103: day, month and year
# in bytes 16 to 18 of the frame), as the panel shows a date: D.M.YYYY.
sent_dates() {
  tr -d '\r' <"$1" | sed -nE 's/^[0-9:]+--> (68 ([0-9A-F]{2} ){5}67 .*)$/\1/p' |
    while read -r -a b; do
      printf '%d.%d.%d\n' $((0x${b[16]} & 0x1F)) $((0x${b[17]} & 0x0F)) $((2000 + (0x${b[18]} & 0x7F)))
    done
}
# The device date shown in OUT is one the program sent the instrument, whatever the day.
date_was_sent() {
  local shown
  shown=$(sed -n 's/^EditDate\t//p' "$1")
  [ -n "$shown" ] && sent_dates "$2" | grep -qxF -- "$shown"
}

# Every trace line: "m:s:ms", the marker, bytes as two hex digits and a blank, CR LF.
trace_well_formed() {
  [ -s "$1" ] && [ "$(grep -c $'\r$' "$1")" = "$(wc -l <"$1")" ] &&
    ! tr -d '\r' <"$1" | grep -qvE '^[0-9]{1,2}:[0-9]{1,2}:[0-9]{1,3}(-->|<--) ([0-9A-F]{2} )*$'
}

start_sim 12 --device K:1:1:ft12:19200
start_sim 13 --device b:3:2:modbus:9600 --drift 0
start_sim 14 --device A:1:9
start_sim 15 --device K:1:1:ft12:19200 --echo --port --device K:1:1:modbus:19200 --echo

echo "# FT1.2 on COM12 (a port above COM9 needs the \\\\.\\ prefix)"
ctl ft12 --port COM12 --address 1 poll --passes 2
check "exit 0" exit_code ft12 0
check "model line" has_line "$work/ft12/out" $'Label1\tВатт-варметр MV94, версия 1'
check "Ua with the decimal comma" has_match "$work/ft12/out" $'^EditUa\tUa = [0-9]+,[0-9]+ +B$'
trace=$work/ft12/io_debug.txt
check "instrument clock shown as it was set" date_was_sent "$work/ft12/out" "$trace"
check "trace well formed" trace_well_formed "$trace"
check "identification request first" has_match "$trace" '^[0-9:]+--> 68 08 08 68 43 01 A0 01 2B 01 7A 00 8B 16 '$'\r''$'
check "its reply second" has_match <(sed -n 2p "$trace") '^[0-9:]+<-- 68 '
check "the poll starts with the link reset" has_match <(sed -n 3p "$trace") '^[0-9:]+--> 10 40 01 41 16 '$'\r''$'

echo "# Without --port: the spooler's port list, its second COM port selected (wine lists COM1: to COM4:)"
start_sim 2 --device K:1:1:ft12:19200
ctl listed --address 1 poll
check "exit 0" exit_code listed 0
check "model line" has_line "$work/listed/out" $'Label1\tВатт-варметр MV94, версия 1'

echo "# Modbus RTU on COM13"
ctl modbus --port COM13 --baud 9600 --address 2 --protocol modbus poll --passes 2
check "exit 0" exit_code modbus 0
check "model line" has_line "$work/modbus/out" $'Label1\tВольтметр MV92-3, версия 3'
check "Uc shown" has_match "$work/modbus/out" $'^EditUc\tUc = [0-9]+,[0-9]+'
check "no clock over Modbus" bash -c "! grep -q EditDate '$work/modbus/out'"
check "trace well formed" trace_well_formed "$work/modbus/io_debug.txt"
check "identification request traced" has_match "$work/modbus/io_debug.txt" '--> 02 04 00 0A 00 01 '

echo "# The same output bytes as the Linux program"
(cd "$work/modbus" && "$ctl_linux" --port "$pty_13" --baud 9600 --address 2 --protocol modbus poll --passes 2 >linux)
check "stdout byte for byte" cmp "$work/modbus/out" "$work/modbus/linux"

echo "# Through an adapter that echoes every request (COM15), in both protocols"
ctl echo-ft12 --port COM15 --address 1 poll --passes 2
check "exit 0" exit_code echo-ft12 0
check "model line" has_line "$work/echo-ft12/out" $'Label1\tВатт-варметр MV94, версия 1'
check "the echo before the reply" has_match <(sed -n 2p "$work/echo-ft12/io_debug.txt") '^[0-9:]+<-- 68 08 08 68 43 01 A0 01 2B 01 7A 00 8B 16 68 '
ln -sfn "$(sed -n 2p "$work/sim15")" "$WINEPREFIX/dosdevices/com16"
links+=("$WINEPREFIX/dosdevices/com16")
ctl echo-text --port COM16 --protocol modbus --address 1 text "эхо"
check "Modbus 0x15 write through the echo" exit_code echo-text 0
ctl echo-modbus --port COM16 --protocol modbus --address 1 poll --passes 2
check "exit 0" exit_code echo-modbus 0
check "the text written read back" has_line "$work/echo-modbus/out" $'EditUserText\tэхо                             '

echo "# Search on COM14 finds the instrument at address 9"
ctl search --port COM14 --address 3 search
check "exit 0" exit_code search 0
check "address found" has_line "$work/search/out" $'SpinEditAdr\t9'
check "model line" has_line "$work/search/out" $'Label1\tАмперметр MV91, версия 1'

echo "# User text in the OEM code page: А goes out as 0x80"
ctl text --port COM12 --address 1 text "А1 Привет"
check "exit 0" exit_code text 0
check "sent as code page 866" has_match "$work/text/io_debug.txt" '--> .*80 31 20 8F E0 A8 A2 A5 E2 20 20 '
ctl text-read --port COM12 --address 1 poll
check "read back as written" has_line "$work/text-read/out" $'EditUserText\tА1 Привет                       '

echo "# A number with a decimal point under the decimal-comma locale; the log on standard output"
ctl kt --port COM12 --address 1 set --kt 2.5 --verify
check "exit 0" exit_code kt 0
check "Kt written and read back" has_match "$work/kt/out" $'^Kt\t[^\t]+\t2.5\t2.5\tyes$'
ctl csv --port COM12 --address 1 poll --passes 2 --csv -
check "exit 0" exit_code csv 0
check "the header first" has_match <(sed -n 1p "$work/csv/out") '^Time,Ua_V,'
check "then the two rows alone, each with CR LF" \
  bash -c "[ \$(wc -l <'$work/csv/out') = 3 ] && [ \$(grep -c \$'\r\$' '$work/csv/out') = 3 ]"
check "no file named -" test ! -e "$work/csv/-"

echo "# The port list, with nothing more than Windows tells without opening a port"
ctl ports ports
check "exit 0" exit_code ports 0
check "header" line_is "$work/ports/out" 1 $'port\tselected\tby_id\tdriver\taccess\tlatency_ms'
check "the second COM port selected" line_is "$work/ports/out" 3 $'COM2\tyes\t-\t-\t-\t-'
check "no trace" test ! -e "$work/ports/io_debug.txt"
ctl ports-json ports --json
check "JSON" has_match "$work/ports-json/out" '^\[\{"port":"COM1","selected":false,"by_id":null,"driver":null,"access":null,"latency_ms":null\},'

# Wine lets a second program open a COM port that one holds (Windows' serial driver refuses
# it), so the refusal is shown with a port that cannot be opened at all: the same path.
echo "# A port that cannot be opened"
ctl missing --port COM99 poll
check "exit 2" exit_code missing 2
check "the error box, then the cause" cmp "$work/missing/err" \
  <(printf "[mv90cfg]\nОшибка подключения к СОМ-порту.\nНет такого порта.\nmv90ctl: COM99: no such port ('mv90ctl ports' lists the ports there are)\n")
check "nothing printed" test ! -s "$work/missing/out"

# The far end of COM7's pseudo-terminal closes while it is polled, as a USB adapter pulled out:
# wine says the port is not ready, and the poll ends at once.
echo "# A port that vanishes while polled"
start_sim 7 --device K:1:1
ctl vanished --port COM7 --address 1 --timeout 60 poll --passes 1000 &
vanished_ctl=$!
sleep 4
kill "${sims[-1]}"
wait "$vanished_ctl"
check "exit 1" exit_code vanished 1
check "the box names the port" has_line "$work/vanished/err" "Потеряна связь с СОМ-портом COM7: порт отключён."
check "then the cause" has_line "$work/vanished/err" "mv90ctl: COM7: connection lost: the port is gone (unplugged?)"

# On a terminal wine gives the program a console: the text goes out by WriteConsoleW, and
# wine's console writes it to the terminal as UTF-8.
echo "# Message box text on a console"
(cd "$work/missing" && script -qc "wine '$ctl_exe' --port COM99 poll" /dev/null >console || true)
check "Cyrillic reads right" grep -qF 'Ошибка подключения к СОМ-порту.' "$work/missing/console"

checks_end
