#!/usr/bin/env bash
# A measurement, not a test: mv90ctl serve on a line of 8 MV94 instruments (mv90sim) at 19200
# and 115200 baud, FT1.2 and Modbus, publishing to a mosquitto on 127.0.0.1, for SECONDS
# each. Prints the passes a second the broker received, against the line's own bound: one
# over the mean exchange time of a poll pass, taken from the gateway's own trace (from the
# pass's first request to its last reply). What lies between is the gateway's cost per pass:
# the identification that each Start sends, Start and Stop, the publishing.
# Usage: serve_bench.sh [SECONDS] [BUILD_DIR]   (default: 30, build)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds=${1:-30}
build=$(cd "${2:-$root/build}" && pwd)
source "$root/bench/scratch.sh" serve-bench

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
printf 'listener %s 127.0.0.1\nallow_anonymous true\npersistence false\n' "$port" >"$work/mosquitto.conf"
mosquitto -c "$work/mosquitto.conf" 2>"$work/mosquitto.log" &
pids+=("$!")
sleep 0.5

# The trace's "m:s:ms" stamps, each request's pass told apart by the identification before it:
# the mean time from a pass's first request to its last reply, in ms.
pass_span_ms() {
  python3 - "$1" <<'PY'
import re, sys
identify = re.compile(r"^(68 08 08 68 .. .. A0 01 2B .. 7A 00|.. 04 00 0A 00 01)")
spans, start, last, seen = [], None, None, None
for line in open(sys.argv[1], encoding="latin-1"):
    m = re.match(r"(\d+):(\d+):(\d+)(-->|<--) ?(.*)", line.strip())
    if not m:
        continue
    ms = (int(m[1]) * 60 + int(m[2])) * 1000 + int(m[3])
    if seen is not None and ms < seen:
        ms += 3600 * 1000  # the hour turned
    seen = ms
    if m[4] == "-->" and identify.match(m[5]):
        if start is not None and last is not None:
            spans.append(last - start)
        start, last = None, None
    elif m[4] == "-->" and start is None:
        start = ms
    elif m[4] == "<--" and start is not None:
        last = ms
spans = spans[1:]  # the first may have begun before the trace
print(f"{sum(spans) / len(spans):.1f}" if spans else "0")
PY
}

printf '%-7s %-7s %10s %12s %14s %10s\n' protocol baud "passes/s" "pass ms" "bound passes/s" "of bound"
for protocol in ft12 modbus; do
  for baud in 19200 115200; do
    run=$work/$protocol-$baud
    mkdir -p "$run"
    devices=()
    for address in 1 2 3 4 5 6 7 8; do devices+=(--device "K:1:$address:$protocol:$baud"); done
    "$build/mv90sim" "${devices[@]}" --drift 0 >"$run/ports" 2>/dev/null &
    sim=$!
    pids+=("$sim")
    for _ in $(seq 50); do [ -s "$run/ports" ] && break; sleep 0.1; done
    line=$(head -n1 "$run/ports")
    (cd "$run" && exec "$build/mv90ctl" --port "$line" --baud "$baud" --protocol "$protocol" serve \
      --mqtt "127.0.0.1:$port" --addresses 1-8 --line bench --no-discovery 2>"$run/serve.log") &
    serve=$!
    pids+=("$serve")
    sleep 3  # connected, the first round under way
    count=$(timeout "$seconds" mosquitto_sub -p "$port" -t 'mv90/bench/+/state' -R 2>/dev/null | wc -l || true)
    kill -TERM "$serve"
    wait "$serve" || true
    kill "$sim"
    wait "$sim" 2>/dev/null || true
    span=$(pass_span_ms "$run/io_debug.txt")
    python3 -c "
count, seconds, span = $count, $seconds, $span
rate = count / seconds
bound = 1000 / span if span else 0
print(f'%-7s %-7s %10.2f %12.1f %14.2f %9.0f%%' % ('$protocol', '$baud', rate, span, bound, 100 * rate / bound if bound else 0))"
  done
done
