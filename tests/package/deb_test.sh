#!/usr/bin/env bash
# The Debian package as a user gets it. Made by scripts/package-deb.sh; lintian finds no error
# and no warning; it holds exactly the files below, with their modes; the desktop entry is
# valid; each icon is of the size its folder names; each manual page renders without a warning,
# mv90ctl(1) with every command of the installed --help and its Russian texts intact; the
# dependencies name the libraries the programs link. Then it is installed with apt-get on this
# machine (root: CI runs it on a machine of its own) and removed again at the end: mv90ctl
# --help runs from /usr/bin, and the desktop entry's command opens the main window under Xvfb,
# against the installed mv90sim's pseudo-terminal named in MV90_PORTS.
# Usage: tests/package/deb_test.sh [build-dir] [cmake options...]   (defaults to build-deb)
set -euo pipefail
cd "$(dirname "$0")/../.."
source tests/gui/session.sh
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
# apt-get as root, asking nothing (CI has no standard input), waiting for another's lock.
apt_get() { $sudo env DEBIAN_FRONTEND=noninteractive apt-get -y -o DPkg::Lock::Timeout=120 "$@"; }
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

if [[ "$(dpkg-query -W -f='${Status}' mv90cfg 2>/dev/null || true)" == *" installed" ]]; then
  fail "a package mv90cfg is installed already; the test installs its own and removes it: remove that one first"
fi
installed=""
work=$(mktemp -d)
cleanup() {
  gui_cleanup
  [ -z "$installed" ] || apt_get remove --purge mv90cfg >/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

bash scripts/setup.sh help2man dpkg-dev lintian desktop-file-utils man-db file
deb=$(bash scripts/package-deb.sh "$@" | tail -n1)
echo "package: $deb"
lintian --fail-on error,warning "$deb" || fail "lintian found errors or warnings (above)"

# Every file of the package and its mode; directories aside.
expected_files="-rwxr-xr-x ./usr/bin/mv90cfg
-rwxr-xr-x ./usr/bin/mv90ctl
-rwxr-xr-x ./usr/bin/mv90sim
-rw-r--r-- ./usr/lib/systemd/system/mv90-serve@.service
-rw-r--r-- ./usr/share/applications/mv90cfg.desktop
-rw-r--r-- ./usr/share/doc/mv90cfg/README.Debian
-rw-r--r-- ./usr/share/doc/mv90cfg/changelog.gz
-rw-r--r-- ./usr/share/doc/mv90cfg/copyright
-rw-r--r-- ./usr/share/doc/mv90cfg/examples/mv90-serve.conf
-rw-r--r-- ./usr/share/icons/hicolor/16x16/apps/mv90cfg.png
-rw-r--r-- ./usr/share/icons/hicolor/32x32/apps/mv90cfg.png
-rw-r--r-- ./usr/share/icons/hicolor/scalable/apps/mv90cfg.svg
-rw-r--r-- ./usr/share/man/man1/mv90cfg.1.gz
-rw-r--r-- ./usr/share/man/man1/mv90ctl.1.gz
-rw-r--r-- ./usr/share/man/man1/mv90sim.1.gz"
files=$(dpkg -c "$deb" | awk '$1 !~ /^d/ { print $1, $6 }' | sort -k2)
[ "$files" = "$expected_files" ] || fail "the package's files differ from the list: $(diff <(echo "$expected_files") <(echo "$files"))"
dpkg -c "$deb" | awk '$2 != "root/root" { bad = 1; print } END { exit bad }' || fail "files not owned by root (above)"

depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libfltk1.3 libx11-6 libmosquitto1; do
  grep -q "^ *$library\b" <<<"${depends//,/$'\n'}" || fail "Depends ($depends) lacks $library"
done

dpkg-deb -x "$deb" "$work/tree"
share=$work/tree/usr/share
desktop-file-validate "$share/applications/mv90cfg.desktop" || fail "the desktop entry is not valid (above)"
icon=$(sed -n 's/^Icon=//p' "$share/applications/mv90cfg.desktop")
[ -f "$share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "the desktop entry's icon '$icon' is not in the package"
for size in 16x16 32x32; do
  kind=$(file -b "$share/icons/hicolor/$size/apps/mv90cfg.png")
  [[ "$kind" == "PNG image data, ${size/x/ x },"* ]] || fail "the $size icon is $kind"
done

# A page as man shows it on an 80-column terminal; groff's warnings go to $work/man.log.
render() { MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$share/man/man1/$1.1.gz" 2>"$work/man.log" | col -bx; }
for page in mv90cfg mv90ctl mv90sim; do
  text=$(render "$page")
  [ ! -s "$work/man.log" ] || fail "$page(1) renders with warnings: $(cat "$work/man.log")"
  for section in NAME SYNOPSIS DESCRIPTION "THE DIALOUT GROUP" "EXIT STATUS" FILES EXAMPLES "SEE ALSO"; do
    grep -qx "$section" <<<"$text" || fail "$page(1) has no section $section"
  done
done
ctl_page=$(render mv90ctl)
grep -q "Ошибка подключения к СОМ-порту" <<<"$ctl_page" || fail "mv90ctl(1) lost its Russian text"

apt_get install "$deb" >"$work/apt.log" 2>&1 || fail "apt-get install failed: $(tail -n 20 "$work/apt.log")"
installed=yes
help=$(/usr/bin/mv90ctl --help) || fail "/usr/bin/mv90ctl --help failed"
[ "$(head -c 15 <<<"$help")" = "Usage: mv90ctl " ] || fail "/usr/bin/mv90ctl --help printed: $help"
# Every command of the help is in the manual page.
while read -r command; do
  grep -q "^ *$command\b" <<<"$ctl_page" || fail "mv90ctl(1) lacks the command $command of the --help"
done < <(sed -n '/^Commands:/,/^$/s/^  \([a-z]\+\).*/\1/p' <<<"$help" | sort -u)

# The gateway's service, as systemd reads it for a line named north.
if command -v systemd-analyze >/dev/null; then
  systemd-analyze verify mv90-serve@north.service || fail "systemd finds fault with mv90-serve@.service (above)"
fi

# The window, started as the desktop's menu starts it.
exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/mv90cfg.desktop)
read -ra command <<<"${exec_line//%[fFuUick]/}"
[ "$(PATH=/usr/bin:/bin command -v "${command[0]}")" = /usr/bin/mv90cfg ] ||
  fail "the desktop entry's command '$exec_line' is not /usr/bin/mv90cfg"
gui_start_xvfb
gui_start_sim /usr/bin/mv90sim --device K:1:0
PATH=/usr/bin:/bin gui_start_cfg "${command[@]}"
window=$(gui_wait_window '^Программа конфигурирования приборов серии MV90 версия ' 20)
[ "$(readlink "/proc/$GUI_CFG_PID/exe")" = /usr/bin/mv90cfg ] || fail "the window is not /usr/bin/mv90cfg's"
[ -f "$GUI_TRACE" ] || fail "mv90cfg made no io_debug.txt in its working folder"
[ ! -s "$GUI_WORK/cfg.log" ] || fail "mv90cfg wrote: $(cat "$GUI_WORK/cfg.log")"
echo "window $window of /usr/bin/mv90cfg mapped: $(gui_geometry "$window")"
gui_cleanup

apt_get remove --purge mv90cfg >"$work/apt.log" 2>&1 || fail "apt-get remove failed: $(tail "$work/apt.log")"
installed=""
[ ! -e /usr/bin/mv90ctl ] || fail "/usr/bin/mv90ctl is left after the package's removal"
echo "deb_test: the package passed"
