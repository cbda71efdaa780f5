#!/usr/bin/env bash
# The Windows ampctl, as its zip ships it, under Wine against ampsim, as an
# installer with a Windows laptop would use it. ampsim's pseudo-terminal is
# COM7 of a Wine prefix of the test's own and its TCP port the network line:
# ports lists COM7; census, set, diff, backup and restore with read-back work
# on both; a backup the Linux ampctl made restores with the Windows one and the
# other way round, into a folder named in Chinese; a port that is not there
# and one that vanishes in the middle of a restore. (Wine does not keep a
# second program off an open port as Windows does, so that case is not here.)
# No display.
#   ampctl_windows.sh <wine-run.sh> <ampctl zip> <ampsim> <Linux ampctl> [log dir]
set -uo pipefail
wine_run=$(realpath "$1")
zip=$(realpath "$2")
ampsim=$(realpath "$3")
linux_ampctl=$(realpath "$4")
source "$(dirname "$0")/e2e_lib.sh"
e2e_room "$@"

E2E_NAME=ampctl-windows
E2E_OUT=$(mkdir -p "${5:-e2e-screenshots}" && cd "${5:-e2e-screenshots}" && pwd)
for tool in python3 wineserver; do
    command -v $tool >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
E2E_WORK=$(mktemp -d "/tmp/ampdesk-e2e-$E2E_NAME.XXXXXX")
prefix=$E2E_WORK/prefix
# The prefix's server goes with the test, whatever the way out.
trap 'rc=$?; WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1; (exit $rc); e2e_cleanup' EXIT
trap 'exit 130' INT TERM
e2e_guard
e2e_windows() { :; }
cd "$E2E_WORK" || exit 1

python3 -m zipfile -e "$zip" package || e2e_fail "the zip does not unpack"
exe=$(find package -name ampctl.exe | head -n 1)
[ -n "$exe" ] || e2e_fail "no ampctl.exe in the zip: $(find package)"
for f in README.txt ampctl.txt; do
    [ -n "$(find package -name "$f")" ] || e2e_fail "no $f in the zip: $(find package)"
done

# win|lin <expected status> <ampctl arguments...>: stdout in out, stderr in err.
# The journey runs beside the busy test suite, where ampsim now and then
# answers a tenth of a second or more late (a name's acknowledgement once came
# after 173 ms, and writes are not asked again): run_win and run_lin give the
# amplifier a patient answer time. The census keeps the default, it waits for
# every silent ID.
patient=(--timeout 400)
win() { "$wine_run" "$prefix" "$exe" "$@"; }
check() {
    local want=$1 who=$2 got=$3
    shift 3
    e2e_log "$who ampctl $* -> $got"
    [ "$got" -eq "$want" ] || e2e_fail "$who ampctl $* gave $got, not $want: $(cat err)"
}
run_win() {
    local want=$1
    shift
    win "${patient[@]}" "$@" >out 2>err
    check "$want" windows $? "$@"
}
run_lin() {
    local want=$1
    shift
    "$linux_ampctl" "${patient[@]}" "$@" >out 2>err
    check "$want" linux $? "$@"
}
amp_items() { awk -v id="$1" -v what="$2" '$1 == "amp" && $4 == id && $5 == what { $1 = $2 = $3 = $4 = $5 = ""; print }' dump; }
same_amplifiers() {
    local what
    for what in live group name; do
        [ "$(amp_items 3 $what)" = "$(amp_items 4 $what)" ] || return 1
    done
}

run_win 0 --help
grep -q "census" out || e2e_fail "--help: $(cat out)"

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
E2E_SIM_LOG=$E2E_WORK/sim.log
"$ampsim" --link "$E2E_WORK/line" --listen "tcp://127.0.0.1:$port" --ids 3,4 \
    --log "$E2E_SIM_LOG" --dump "$E2E_WORK/dump" 2>"$E2E_WORK/sim.err" &
sim_pid=$!
e2e_started $sim_pid
e2e_wait 10 test -L "$E2E_WORK/line" || e2e_fail "ampsim made no link: $(cat sim.err)"
line=$E2E_WORK/line
net=tcp://127.0.0.1:$port

# The pseudo-terminal becomes COM7 once the prefix's server starts again.
"$wine_run" "$prefix" reg add 'HKLM\Software\Wine\Ports' /v COM7 /d "$line" /f >/dev/null 2>&1 ||
    e2e_fail "the prefix does not take the port"
WINEPREFIX=$prefix wineserver -k
WINEPREFIX=$prefix wineserver -w

run_win 0 ports
grep -q "^COM7" out || e2e_fail "ports does not list COM7: $(cat out)"

# Who is there, on the serial line and over TCP.
for where in COM7 "$net"; do
    win --json census "$where" --ids 1-10 >out 2>err
    check 0 windows $? --json census "$where" --ids 1-10
    python3 - <<'PY' || e2e_fail "census of $where: $(cat out)"
import json
lines = json.load(open("out"))["lines"]
assert [a["id"] for a in lines[0]["amplifiers"]] == [3, 4], lines
PY
done

# Windows sets, Linux sees the difference; Windows backs up into a folder
# named in Chinese, Linux restores it into the other amplifier.
run_win 0 set "COM7#4" out1.mute=on master.volume=-12.04
run_lin 1 diff "$line#3" "$line#4"
run_win 0 backup "COM7#4" --to "备份 安装"
[ -f "备份 安装/manifest.json" ] || e2e_fail "no backup under the Chinese name: $(ls)"
run_lin 0 restore "备份 安装" "$line#3"
run_win 0 diff "COM7#3" "$net#4"
same_amplifiers || e2e_fail "after the Linux restore of a Windows backup the amplifiers differ"

# And the other way round: Linux sets and backs up, Windows restores over TCP.
run_lin 0 set "$line#3" out1.mute=off master.volume=-20
run_win 1 diff "$net#3" "COM7#4"
run_lin 0 backup "$line#3" --to linux-backup
run_win 0 restore linux-backup "$net#4"
run_lin 0 diff "$line#3" "$line#4"
same_amplifiers || e2e_fail "after the Windows restore of a Linux backup the amplifiers differ"

# A root-relative path (the current drive's root on Windows) is a path, not a
# Windows-style option.
live_file=$(cd linux-backup && ls -- *live*.txt | head -n 1)
[ -n "$live_file" ] || e2e_fail "no live block file in the Linux backup: $(ls linux-backup)"
run_win 0 show "$E2E_WORK/linux-backup/$live_file"
grep -q "master.volume" out || e2e_fail "show of a root-relative path: $(cat out)"

# A port that is not there: the system's own words in the message.
run_win 3 status "COM9#1"
grep -q "COM9: .*(.\+)" err || e2e_fail "no system text for a missing port: $(cat err)"

# The port vanishes in the middle of a restore: exit 3, and the report
# names what was written.
sim_heard() { [ "$(grep -c "RX " "$E2E_SIM_LOG")" -gt "$1" ]; }
before=$(grep -c "RX " "$E2E_SIM_LOG")
win "${patient[@]}" restore linux-backup "COM7#4" >out 2>err &
restorer=$!
e2e_wait 30 sim_heard $((before + 8)) || e2e_fail "the restore did not start"
kill -TERM $sim_pid
wait $restorer
check 3 windows $? restore linux-backup "COM7#4" "(the port vanished)"
grep -q "finished: " err || e2e_fail "the report does not say what was written: $(cat err)"
e2e_log "PASS"
