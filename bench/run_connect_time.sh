#!/bin/bash
# Click-to-connected in real time: ampsim on /dev/ttyVA9 (COM130, outside the
# start-up search's range) at 9600-baud pacing, and the measuring program.
# With "tcp" the same amplifier line is also served by ampsim on a loopback
# TCP port and reached as a network port (tcp://), measured in the same run
# after the serial runs; the two medians and their ratio are printed.
# Usage: bench/run_connect_time.sh [BUILD_DIR] [RUNS] [serial|tcp]
# Takes /tmp/ampdesk-realtime.lock for the whole run.
set -euo pipefail
build=${1:-build-rel}
runs=${2:-7}
way=${3:-serial}
link=/dev/ttyVA9

exec flock /tmp/ampdesk-realtime.lock bash -c '
set -euo pipefail
build=$1; runs=$2; link=$3; way=$4
out=$(mktemp)
"$build/sim/ampsim" --link "$link" --listen 0 --quiet >"$out" &
sim=$!
trap "kill $sim 2>/dev/null; wait $sim 2>/dev/null || true; rm -f $out" EXIT
for _ in $(seq 50); do [ -e "$link" ] && grep -q "tcp://" "$out" && break; sleep 0.1; done
address=$(grep -o "tcp://[0-9.:]*" "$out")
QT_QPA_PLATFORM=offscreen "$build/bench/ampdesk_connect_time" --port COM130 --runs "$runs" | tee "$out.serial"
if [ "$way" = tcp ]; then
    QT_QPA_PLATFORM=offscreen "$build/bench/ampdesk_connect_time" --network "$address" --runs "$runs" | tee "$out.tcp"
    serial=$(sed -n "s/^median: \([0-9.]*\) ms.*/\1/p" "$out.serial")
    tcp=$(sed -n "s/^median: \([0-9.]*\) ms.*/\1/p" "$out.tcp")
    awk -v s="$serial" -v t="$tcp" "BEGIN { printf \"serial_ms=%s tcp_ms=%s ratio=%.3f\n\", s, t, t / s }"
    rm -f "$out.tcp"
fi
rm -f "$out.serial"
' _ "$build" "$runs" "$link" "$way"
