#!/bin/bash
# The window and ampctl side by side, in one run, against one ampsim line
# with two amplifiers (IDs 1 and 7) on /dev/ttyVA0 (COM9): the window's full
# search, eight-group save and eight-group load (ampdesk_window_transfers),
# then ampctl's census of IDs 1-255 (on that line, then on four such lines
# at once), backup of ID 1 and restore of its 20
# groups with read-back. The window's full search time for this one port is
# read from ampsim's log (from the port's opening to its closing around the
# 256 probes), since the search also walks the machine's other ports.
# Usage: bench/run_window_vs_ampctl.sh [BUILD_DIR]
# Takes /tmp/ampdesk-realtime.lock for the whole run.
set -euo pipefail
build=$(realpath "${1:-build}")

exec flock /tmp/ampdesk-realtime.lock bash -c '
set -euo pipefail
build=$1
work=$(mktemp -d)
"$build/sim/ampsim" --link /dev/ttyVA0 --ids 1,7 --log "$work/sim.log" 2>"$work/sim.err" &
sim=$!
trap "kill $sim 2>/dev/null; wait $sim 2>/dev/null || true; rm -rf $work" EXIT
for _ in $(seq 50); do [ -e /dev/ttyVA0 ] && break; sleep 0.1; done

QT_QPA_PLATFORM=offscreen "$build/bench/ampdesk_window_transfers" --port COM9 \
    --file "$work/eight.txt" | tee "$work/window.txt"
python3 - "$work/sim.log" <<"PY"
import re, sys
segments, current = [], None
for line in open(sys.argv[1]):
    m = re.match(r"\s*([0-9.]+) (.*)", line)
    if not m:
        continue
    t, text = float(m.group(1)), m.group(2)
    if "port opened" in text:
        current = [t, t, 0]
        segments.append(current)
    elif current is not None:
        current[1] = t
        if "cmd 2B status" in text and text.startswith("RX"):
            current[2] += 1
        if "port closed" in text:
            current = None
full = max(segments, key=lambda s: s[2])
print("window full search, this port (%d probes): %.0f ms" % (full[2], 1000 * (full[1] - full[0])))
PY

ampctl=$build/ampctl/ampctl
timed() {  # timed <label> <ampctl arguments...>
    local label=$1 start end
    shift
    start=$(date +%s%N)
    "$ampctl" "$@" >/dev/null
    end=$(date +%s%N)
    echo "$label: $(( (end - start) / 1000000 )) ms"
}
timed "ampctl census 1-255" census /dev/ttyVA0
# Three more lines like it, for four at once.
for n in 2 3 4; do
    "$build/sim/ampsim" --link "$work/line$n" --ids 1,7 --quiet 2>/dev/null &
    sims="${sims:-} $!"
done
trap "kill $sim $sims 2>/dev/null; wait $sim $sims 2>/dev/null || true; rm -rf $work" EXIT
for _ in $(seq 50); do [ -e "$work/line4" ] && [ -e "$work/line3" ] && [ -e "$work/line2" ] && break; sleep 0.1; done
timed "ampctl census 1-255, four lines at once" census /dev/ttyVA0 "$work/line2" "$work/line3" "$work/line4"
timed "ampctl backup of ID 1" backup /dev/ttyVA0#1 --to "$work/backup"
timed "ampctl restore of 20 groups with read-back" restore "$work/backup" /dev/ttyVA0#1 --groups
' _ "$build"
