#!/usr/bin/env bash
# CPU and memory of the real program while connected and polling: Xvfb,
# ampsim on /dev/ttyVA9 (COM130), the program; it is connected through its
# own controls (xdotool), then /proc/<pid>/stat (utime + stime) and VmRSS are
# sampled once a second for SECONDS seconds.
# With "tcp" the program reaches the same amplifier through ampsim's TCP port
# (--listen) as network port NET1 instead of COM130.
# Usage: bench/run_idle_load.sh <a|b> <program> <ampsim> [seconds] [serial|tcp]
# Prints "cpu_percent=<% of one core> rss_max_kb=<kB> rss_end_kb=<kB>" and the
# wake-ups (voluntary context switches of all its threads) per second and per
# status answer.
# Takes /tmp/ampdesk-realtime.lock for the whole run.
set -u
if [ -z "${AMPDESK_REALTIME_LOCKED:-}" ]; then
    exec env AMPDESK_REALTIME_LOCKED=1 flock /tmp/ampdesk-realtime.lock "$0" "$@"
fi
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../tests/e2e/e2e_lib.sh"

edition=$1
program=$2
ampsim=$3
duration=${4:-60}
way=${5:-serial}
e2e_init "idle-load-$edition-$way" "${E2E_SCREENSHOTS:-/tmp/ampdesk-idle-load-shots}"
e2e_edition_layout "$edition"
e2e_start_xvfb
if [ -e /dev/ttyVA9 ] || [ -L /dev/ttyVA9 ]; then e2e_fail "/dev/ttyVA9 is in use"; fi
E2E_LINK=/dev/ttyVA9
E2E_COM=COM130
echo "$E2E_LINK" >"$E2E_WORK/link"
if [ "$way" = tcp ]; then
    tcp_port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    e2e_start_sim "$ampsim" --ids 1 --listen "$tcp_port"
    E2E_PROGRAM_ARGS=(--port "tcp://127.0.0.1:$tcp_port")
    E2E_COM=NET1
else
    e2e_start_sim "$ampsim" --ids 1
fi
e2e_start_program "$program"
# COM130 is outside the start-up search's range; the search hides the main
# groups until it ends, then shows its result panel, which we close.
e2e_wait $((10 * $(e2e_port_estimate) + 60)) e2e_region_drawn "${E2E_BUTTON3_RECT[@]}" ||
    e2e_fail "the start-up search did not end"
sleep 1
if e2e_region_drawn "${E2E_PANEL_RECT[@]}"; then
    e2e_click "${E2E_PANEL_CLOSE[@]}"
    sleep 0.5
fi
e2e_connect
pid=$E2E_PROG_PID

ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
# Every time a thread of the program sleeps and is woken again counts one
# voluntary context switch: the wake-ups, whatever woke them.
wakeups() { cat /proc/"$pid"/task/*/status | awk '/^voluntary_ctxt_switches:/ {n += $2} END {print n}'; }
rss() { awk '/^VmRSS:/ {print $2}' "/proc/$pid/status"; }
hz=$(getconf CLK_TCK)
start_ticks=$(ticks)
start_wakeups=$(wakeups)
start_ns=$(date +%s%N)
rss_max=0
# AMPDESK_PERF_OUT=<file>: also record a profile of the sampled window.
perf_pid=""
if [ -n "${AMPDESK_PERF_OUT:-}" ]; then
    perf record -q -F 999 -g -p "$pid" -o "$AMPDESK_PERF_OUT" -- sleep "$duration" >/dev/null 2>&1 &
    perf_pid=$!
fi
for _ in $(seq "$duration"); do
    sleep 1
    r=$(rss)
    [ "$r" -gt "$rss_max" ] && rss_max=$r
done
[ -n "$perf_pid" ] && wait "$perf_pid"
end_ticks=$(ticks)
end_wakeups=$(wakeups)
end_ns=$(date +%s%N)
rss_end=$(rss)
e2e_no_other_window || e2e_fail "a message appeared while polling"
e2e_polls_answered $((duration * 2 - 10)) || e2e_fail "the polls were not answered throughout"
awk -v t=$((end_ticks - start_ticks)) -v hz="$hz" -v ns=$((end_ns - start_ns)) \
    -v rmax="$rss_max" -v rend="$rss_end" -v e="$edition" -v way="$way" -v w=$((end_wakeups - start_wakeups)) 'BEGIN {
        s = ns / 1e9
        # two polls a second, each answered once
        printf "way=%s edition=%s seconds=%.1f cpu_ticks=%d cpu_percent=%.3f rss_max_kb=%d rss_end_kb=%d wakeups_per_second=%.1f wakeups_per_reply=%.1f\n",
               way, e, s, t, 100 * t / hz / s, rmax, rend, w / s, w / (2 * s) }'
e2e_log "PASS"
