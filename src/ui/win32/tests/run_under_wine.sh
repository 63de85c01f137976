#!/usr/bin/env bash
# Runs a Windows test program under wine on a virtual X display, in a throw-away wine prefix
# whose wine server starts on that display: a server already running for a shared prefix
# may have been started with no display, and then no window can be created.
# Usage: run_under_wine.sh PROGRAM.exe [ARGS...]
set -euo pipefail
WINEPREFIX=$(mktemp -d)
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap 'wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX"' EXIT
xvfb-run -a -s "-screen 0 1024x768x24" bash -c 'wineboot -i >/dev/null 2>&1 && wine "$@"' wine "$@"
