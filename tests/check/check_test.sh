#!/usr/bin/env bash
# scripts/check.sh passes on the tree as it stands, and fails, naming the breach, on each
# breach below planted in a copy of it.
# Usage: tests/check/check_test.sh [source-dir]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh"
src=$(cd "${1:-$here/../..}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree=$work/tree
copy_tree "$src" "$tree"

failures=0
if out=$(bash "$tree/scripts/check.sh" 2>&1); then
  echo "ok: the clean tree passes"
else
  echo "FAIL: the clean tree fails:"; echo "$out"; failures=1
fi

# What is planted | in which file | the line added at its end | what check.sh must print.
while IFS='|' read -r what file line expected; do
  plant "$tree" "$file" "$line"
  if out=$(bash "$tree/scripts/check.sh" 2>&1); then
    echo "FAIL: $what: check.sh passed"; failures=$((failures + 1))
  elif ! grep -qF -- "$expected" <<<"$out"; then
    echo "FAIL: $what: check.sh failed without: $expected"; echo "$out"; failures=$((failures + 1))
  else
    echo "ok: $what"
  fi
  restore_tree "$tree"
done <<'CASES'
an upward include|src/link/Exchange.cpp|#include "shell/FormMain.h"|includes "shell/FormMain.h" of shell: link may include only link, platform, ui
an upward include by a relative path|src/ft12/Ft12Poll.cpp|#include "../dialogs/UnitCuts.h"|includes "../dialogs/UnitCuts.h" of dialogs: ft12 may include only
an include between two folders of one level|src/modbus/ModbusLink.cpp|#include "ft12/Ft12Frame.h"|of ft12: modbus may include only
a protocol folder including the forms layer|src/ft12/Ft12Poll.cpp|#include "ui/Timer.h"|of ui: ft12 may include only catalog, ft12, link, platform
the catalogue including a protocol folder|src/catalog/Instruments.cpp|#include "ft12/Ft12Objects.h"|of ft12: catalog may include only catalog, link, platform
the platform layer including a form|src/platform/Clock.cpp|#include "ui/Form.h"|of ui: platform may include only platform
the forms layer including an instrument|src/ui/Form.cpp|#include "link/Panel.h"|of link: ui may include only
a backend of the forms layer used from below the program|src/shell/FormMain.cpp|#include "ui/headless/HeadlessBackend.h"|of ui/headless: shell may include only
a system's platform folder used from the portable one|src/platform/PortList.cpp|#include "platform/posix/LinuxPortList.h"|of platform/posix: platform may include only
the window programs' shared wiring including a backend|src/app/WindowProgram.cpp|#include "ui/fltk/FltkBackend.h"|of ui/fltk: app may include only
an upward include in angle brackets|src/modbus/ModbusPoll.cpp|#include <shell/FormMain.h>|includes <shell/FormMain.h> of shell: modbus may include only
the program including the simulator|src/shell/IdentifyDevice.cpp|#include "sim/Line.h"|of sim: shell may include only
the simulator using the program's CRC|sim/ModbusSlave.cpp|#include "modbus/ModbusCrc.h"|of modbus: sim may include only platform, sim
a shipped folder using a test double|src/link/Exchange.cpp|#include "tests/doubles/VirtualClock.h"|of tests/doubles: link may include only
a test double using the program|tests/doubles/SimulatedLine.cpp|#include "link/Exchange.h"|of link: tests/doubles may include only
mv90ctl's top folder using one of its sub-folders|src/app/ctl/CtlSession.cpp|#include "app/ctl/log/PollLog.h"|of app/ctl/log: app/ctl may include only
one of mv90ctl's sub-folders using another|src/app/ctl/decode/TraceDecoder.cpp|#include "app/ctl/discover/DiscoverPlan.h"|of app/ctl/discover: app/ctl/decode may include only
an OS header in src/link/|src/link/TraceFile.cpp|#include <unistd.h>|system header <unistd.h> outside src/platform/<os>/ and sim/PtyFrontEnd
an OS header by its quoted name|src/ft12/Ft12Frame.cpp|#include "sys/stat.h"|system header "sys/stat.h" outside src/platform/<os>/
a Windows header in the simulator's instruments|sim/Line.cpp|#include <windows.h>|system header <windows.h>
an OS header in a scenario test|tests/unit/scenario_modbus_test.cpp|#include <termios.h>|system header <termios.h>
a toolkit header in the main window|src/shell/FormMain.cpp|#include <FL/Fl.H>|toolkit header <FL/Fl.H> outside src/ui/fltk/
a Win32 control header in the platform layer|src/platform/win32/Win32SerialPort.cpp|#include <commctrl.h>|toolkit header <commctrl.h> outside src/ui/win32/
an FLTK header in the Win32 backend|src/ui/win32/FormWindow.cpp|#include <FL/Fl_Window.H>|toolkit header <FL/Fl_Window.H> outside src/ui/fltk/
the MQTT library outside the gateway's broker connection|src/app/ctl/serve/Gateway.cpp|#include <mosquitto.h>|MQTT library header <mosquitto.h> outside src/app/ctl/serve/MosquittoBroker.cpp
a folder the layering does not know|src/report/Report.cpp|#include "platform/Clock.h"|src/report/Report.cpp: a folder the layering does not know
a misformatted line|src/ft12/Ft12Frame.h|int  Misformatted( int x ) ;|code should be clang-formatted
CASES

[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
