#!/usr/bin/env bash
# The main job: builds the program and opens its window against mv90sim, a simulated line
# of instruments on two pseudo-terminals named in MV90_PORTS.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target mv90cfg mv90sim mv90ctl

# Without a display (a machine with no desktop, a session over ssh) the window opens on a
# virtual one: Xvfb, which setup.sh installed. Its display and key are printed, so that a
# screenshot or xdotool from another shell of this user reaches it.
display=()
if [ -z "${DISPLAY:-}" ]; then
  display=(xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    echo "No display was set (DISPLAY is empty): the window opens on the virtual display $DISPLAY (Xvfb),"
    echo "which no screen shows. To look at it from another shell:"
    echo "    DISPLAY=$DISPLAY XAUTHORITY=$XAUTHORITY import -window root window.png"
    echo "End it with Ctrl+C. The program without a window: build/mv90ctl --help"
    exec "$@"' mv90cfg)
fi

ports_file=$(mktemp)
# Port 1: MV94 at 0 (FT1.2 19200), MV91 at 1 (FT1.2 19200), MV92-3 at 2 (Modbus 19200).
# Port 2: MV94 at 0 (FT1.2 19200), MV95 at 5 (Modbus 9600), MV93 at 3 (FT1.2 19200).
"$root/build/mv90sim" \
  --port --device K:1:0 --device A:2:1 --device b:3:2:modbus \
  --port --device K:1:0 --device P:1:5:modbus:9600 --device C:0:3 >"$ports_file" &
sim=$!
trap 'kill $sim 2>/dev/null; rm -f "$ports_file"' EXIT
for _ in $(seq 50); do
  [ "$(wc -l <"$ports_file")" -ge 2 ] && break
  sleep 0.1
done
port1=$(sed -n 1p "$ports_file")
port2=$(sed -n 2p "$ports_file")
export MV90_PORTS="$port1:$port2"
echo "Simulated instruments:"
echo "  $port1: MV94 at address 0 (FT1.2, 19200), MV91 at 1 (FT1.2, 19200), MV92-3 at 2 (MODBUS, 19200)"
echo "  $port2: MV94 at address 0 (FT1.2, 19200), MV95 at 5 (MODBUS, 9600), MV93 at 3 (FT1.2, 19200)"
echo "Press Старт to poll the MV94 at address 0; the trace is written to io_debug.txt here."
"${display[@]}" "$root/build/mv90cfg"
