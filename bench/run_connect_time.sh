#!/bin/bash
# Click-to-connected in real time: ampsim on /dev/ttyVA9 (COM130, outside the
# start-up search's range) at 9600-baud pacing, and the measuring program.
# Usage: bench/run_connect_time.sh [BUILD_DIR] [RUNS]
# Takes /tmp/ampdesk-realtime.lock for the whole run.
set -euo pipefail
build=${1:-build-rel}
runs=${2:-7}
link=/dev/ttyVA9

exec flock /tmp/ampdesk-realtime.lock bash -c '
set -euo pipefail
build=$1; runs=$2; link=$3
"$build/sim/ampsim" --link "$link" --quiet &
sim=$!
trap "kill $sim 2>/dev/null; wait $sim 2>/dev/null || true" EXIT
for _ in $(seq 50); do [ -e "$link" ] && break; sleep 0.1; done
QT_QPA_PLATFORM=offscreen "$build/bench/ampdesk_connect_time" --port COM130 --runs "$runs"
' _ "$build" "$runs" "$link"
