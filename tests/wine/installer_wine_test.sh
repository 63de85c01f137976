#!/usr/bin/env bash
# The setup program as an IT department deploys it, under wine in a new prefix: installed
# silently for the user, then its files, Start-menu shortcut and working folder, its entry in
# Programs and Features; the installed mv90ctl.exe gives its version and polls mv90sim over a
# COM port; uninstalled silently, it leaves nothing of its own but the user's trace. Then the
# same for /AllUsers by its paths and registry root (wine runs as administrator, so the rights
# themselves are not tested).
# Usage: installer_wine_test.sh SETUP_EXE MV90SIM   (SETUP_EXE as named: mv90cfg-VERSION-win64-setup.exe)
set -euo pipefail
setup=$(realpath "$1")
sim=$(realpath "$2")
version=$(basename "$setup" | sed -n 's/^mv90cfg-\(.*\)-win64-setup\.exe$/\1/p')
[ -n "$version" ] || { echo "installer_wine_test: $1 is not named mv90cfg-VERSION-win64-setup.exe" >&2; exit 2; }
work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINEDEBUG=-all LC_ALL=${LC_ALL:-ru_RU.UTF-8}
# No Mono or Gecko installer; no menu entries or file associations on this machine.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
sim_pid=""
cleanup() {
  [ -z "$sim_pid" ] || kill "$sim_pid" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "$0")/checks.sh"
absent() { [ ! -e "$1" ]; }
# A Windows path (C:\...) as this machine's path.
unix_path() { winepath -u "$1" 2>/dev/null; }
# The value of NAME in a registry KEY, as reg query shows it ("" when the key or value is missing).
reg_value() { wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"; }
reg_absent() { ! wine reg query "$1" >/dev/null 2>&1; }
# The shortcut holds its target and working folder as UTF-16 text.
lnk_holds() { python3 -c 'import sys; sys.exit(sys.argv[2].encode("utf-16-le") not in open(sys.argv[1], "rb").read())' "$1" "$2"; }
windows_text() { [ "$(head -c3 "$1" | od -An -tx1 | tr -d ' ')" = efbbbf ] && [ "$(grep -c $'\r$' "$1")" = "$(wc -l <"$1")" ]; }

wineboot -i 2>/dev/null
key='Software\Microsoft\Windows\CurrentVersion\Uninstall\mv90cfg'
localappdata=$(wine cmd /c echo %LOCALAPPDATA% | tr -d '\r')
appdata=$(wine cmd /c echo %APPDATA% | tr -d '\r')
programs=$localappdata'\Programs\mv90cfg'
workdir=$localappdata'\mv90cfg'
dir=$(unix_path "$programs")
shortcut=$(unix_path "$appdata\\Microsoft\\Windows\\Start Menu\\Programs\\mv90cfg.lnk")

echo "# For the user alone: setup /S"
check "setup exits 0" wine "$setup" /S
for file in mv90cfg.exe mv90ctl.exe README.txt LICENSE.txt uninstall.exe; do
  check "$file in the user's programs folder" test -f "$dir/$file"
done
check "README.txt in UTF-8 with BOM and CR LF" windows_text "$dir/README.txt"
check "LICENSE.txt names the MIT licence and GCC's exception" \
  bash -c "grep -q 'MIT License' '$dir/LICENSE.txt' && grep -q 'GCC RUNTIME LIBRARY EXCEPTION' '$dir/LICENSE.txt'"
check "working folder made" test -d "$(unix_path "$workdir")"
check "Start-menu shortcut" test -f "$shortcut"
check "shortcut starts mv90cfg.exe" lnk_holds "$shortcut" "$programs\\mv90cfg.exe"
check "shortcut starts in the working folder" lnk_holds "$shortcut" "$workdir"
check "entry's name" test "$(reg_value "HKCU\\$key" DisplayName)" = mv90cfg
check "entry's version" test "$(reg_value "HKCU\\$key" DisplayVersion)" = "$version"
check "entry's publisher" test "$(reg_value "HKCU\\$key" Publisher)" = "the mv90cfg developers"
check "entry's size" test -n "$(reg_value "HKCU\\$key" EstimatedSize)"
check "entry's uninstall string" test "$(reg_value "HKCU\\$key" UninstallString)" = "\"$programs\\uninstall.exe\""
check "no entry for the machine" reg_absent "HKLM\\$key"

echo "# The installed mv90ctl.exe"
wine "$dir/mv90ctl.exe" --version >"$work/version"
check "--version" test "$(head -1 "$work/version")" = "mv90ctl $version"
"$sim" --device K:1:1:ft12:19200 >"$work/sim" &
sim_pid=$!
for _ in $(seq 100); do
  [ -s "$work/sim" ] && break
  sleep 0.05
done
ln -sfn "$(head -1 "$work/sim")" "$WINEPREFIX/dosdevices/com5"
trace_dir=$(unix_path "$workdir")
(cd "$trace_dir" && wine "$dir/mv90ctl.exe" --port COM5 --address 1 poll --passes 1 >"$work/poll")
check "poll over COM5 finds the instrument" grep -qxF $'Label1\tВатт-варметр MV94, версия 1' "$work/poll"
check "trace written in the working folder" test -s "$trace_dir/io_debug.txt"

echo "# Uninstalled silently"
wine "$dir/uninstall.exe" /S
wineserver -w  # the uninstaller runs on from a copy of itself
check "programs folder gone" absent "$dir"
check "shortcut gone" absent "$shortcut"
check "entry gone" reg_absent "HKCU\\$key"
check "the user's trace kept" test -s "$trace_dir/io_debug.txt"

echo "# For all users: setup /AllUsers /S"
programfiles=$(wine cmd /c echo %ProgramW6432% | tr -d '\r')'\mv90cfg'
public=$(wine cmd /c echo %PUBLIC% | tr -d '\r')
alldir=$(unix_path "$programfiles")
allshortcut=$(unix_path "$(wine cmd /c echo %ProgramData% | tr -d '\r')\\Microsoft\\Windows\\Start Menu\\Programs\\mv90cfg.lnk")
check "setup exits 0" wine "$setup" /AllUsers /S
check "mv90cfg.exe in Program Files" test -f "$alldir/mv90cfg.exe"
check "shared working folder made" test -d "$(unix_path "$public\\Documents\\mv90cfg")"
check "shortcut for all users starts in it" lnk_holds "$allshortcut" "$public\\Documents\\mv90cfg"
check "entry for the machine" test "$(reg_value "HKLM\\$key" DisplayName)" = mv90cfg
check "no entry for the user" reg_absent "HKCU\\$key"
wine "$alldir/uninstall.exe" /S
wineserver -w
check "Program Files folder gone" absent "$alldir"
check "shortcut gone" absent "$allshortcut"
check "entry gone" reg_absent "HKLM\\$key"

checks_end
