#!/bin/bash
# What a backup costs ampctl in processor time: ampsim with one amplifier
# (ID 1) on a pseudo-terminal of its own, `ampctl backup` of it, RUNS times
# (3 unless told). For each run: wall time, user + system CPU time, their
# share of the wall time, and the voluntary context switches (the times the
# program went to sleep and was woken again) per second of wall time.
# Usage: bench/run_ampctl_backup_cpu.sh [BUILD_DIR] [RUNS]
# Takes /tmp/ampdesk-realtime.lock for the whole run.
set -euo pipefail
build=$(realpath "${1:-build}")
runs=${2:-3}

exec flock /tmp/ampdesk-realtime.lock bash -c '
set -euo pipefail
build=$1
runs=$2
work=$(mktemp -d)
"$build/sim/ampsim" --link "$work/line" --ids 1 --quiet 2>/dev/null &
sim=$!
trap "kill $sim 2>/dev/null; wait $sim 2>/dev/null || true; rm -rf $work" EXIT
for _ in $(seq 50); do [ -e "$work/line" ] && break; sleep 0.1; done
for run in $(seq "$runs"); do
    rm -rf "$work/backup"
    /usr/bin/time -f "%e %U %S %w" -o "$work/time" \
        "$build/ampctl/ampctl" backup "$work/line#1" --to "$work/backup" >/dev/null
    read -r wall user sys woken <"$work/time"
    awk -v r="$run" -v e="$wall" -v u="$user" -v s="$sys" -v w="$woken" "BEGIN {
        printf \"run %d: wall %.2f s, CPU %.2f s (user %.2f, system %.2f) = %.2f %% of the wall time, %.0f wake-ups/s\n\",
            r, e, u + s, u, s, 100 * (u + s) / e, w / e }"
done
' _ "$build" "$runs"
