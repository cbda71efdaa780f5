#!/usr/bin/env bash
# ampctl against ampsim, as a user at a terminal would use it: over the
# pseudo-terminal and over ampsim's TCP port. A census finds the two
# amplifiers; a backup of one, changed and restored into it, then backed up
# over TCP and restored into the other, leaves both with equal blocks, groups
# and names (ampsim's dump); diff, set, plot, a damaged backup, files changed
# without their check byte, a copy to an ID nobody answers, Ctrl+C in the
# middle of a restore, a read-back that differs, and the exit statuses.
# No display: runs beside the window's journeys.
#   ampctl_installation.sh <ampctl> <ampsim> [log dir]
set -uo pipefail
ampctl=$(realpath "$1")
ampsim=$(realpath "$2")
source "$(dirname "$0")/e2e_lib.sh"
e2e_room "$@"

E2E_NAME=ampctl-installation
E2E_OUT=$(mkdir -p "${3:-e2e-screenshots}" && cd "${3:-e2e-screenshots}" && pwd)
command -v python3 >/dev/null || { echo "SKIP: python3 is not installed"; exit 77; }
E2E_WORK=$(mktemp -d "/tmp/ampdesk-e2e-$E2E_NAME.XXXXXX")
trap e2e_cleanup EXIT
trap 'exit 130' INT TERM
e2e_guard
e2e_windows() { :; }
cd "$E2E_WORK" || exit 1

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
E2E_SIM_LOG=$E2E_WORK/sim.log
"$ampsim" --link "$E2E_WORK/line" --listen "tcp://127.0.0.1:$port" --ids 3,4 \
    --log "$E2E_SIM_LOG" --dump "$E2E_WORK/dump" 2>"$E2E_WORK/sim.err" &
e2e_started $!
e2e_wait 10 test -L "$E2E_WORK/line" || e2e_fail "ampsim made no link: $(cat sim.err)"
line=$E2E_WORK/line
net=tcp://127.0.0.1:$port

# run <expected status> <ampctl arguments...>: stdout in out, stderr in err.
# The journey runs beside the window's journeys, where ampsim now and then
# answers a tenth of a second or more late (a restore once met no answer to a
# stored group's write there): every command but the census gives the
# amplifier a patient answer time. The census keeps the default, it waits for
# every silent ID.
patient=(--timeout 400)
run() {
    local want=$1
    shift
    if [ "$1" = census ] || [ "${2:-}" = census ]; then
        "$ampctl" "$@" >out 2>err
    else
        "$ampctl" "${patient[@]}" "$@" >out 2>err
    fi
    local got=$?
    e2e_log "ampctl $* -> $got"
    [ "$got" -eq "$want" ] || e2e_fail "ampctl $* gave $got, not $want: $(cat err)"
}
# amp_items <id> <live|group|name>: what the dump says that amplifier holds,
# one item a line (a group or name after its number).
amp_items() { awk -v id="$1" -v what="$2" '$1 == "amp" && $4 == id && $5 == what { $1 = $2 = $3 = $4 = $5 = ""; print }' dump; }

# Who is there, in JSON.
run 0 --json census "$line" --ids 1-10
python3 - <<'PY' || e2e_fail "census: $(cat out)"
import json
lines = json.load(open("out"))["lines"]
assert [a["id"] for a in lines[0]["amplifiers"]] == [3, 4], lines
assert not any(a["possibleDuplicate"] for a in lines[0]["amplifiers"])
PY

# Amplifier 3 made different from the factory: its backup changed (blocks,
# groups, names), its digests made right again, and restored into it.
run 0 backup "$line#3" --to bk1
python3 - <<'PY' || e2e_fail "could not change the backup"
import hashlib, json, os
os.chdir("bk1")
m = json.load(open("manifest.json"))
files = m["amplifiers"][0]["files"]
def change(line, k):  # payload byte 7 and 100 of a block line, the frame made whole again
    frame = bytearray.fromhex(line)
    for byte in (7, 100):
        frame[10 + byte] = (frame[10 + byte] + k) % 256
    frame[-2] = 0
    for b in frame[3:-2]:  # the check byte: XOR from the ID to the last payload byte
        frame[-2] ^= b
    return frame.hex().upper()
live = open(files["live"], newline="").read().split("\r\n")
open(files["live"], "w", newline="").write(change(live[0], 5) + "\r\n")
groups = open(files["groups"], newline="").read().split("\r\n")[:20]
open(files["groups"], "w", newline="").write("".join(change(l, g + 1) + "\r\n" for g, l in enumerate(groups)))
info = json.load(open(files["info"]))
for g, n in enumerate(info["names"]):
    # One name with a terminal's escape sequence in it: status shows it escaped.
    text = ("Hall %d" % (g + 1) if g != 8 else "Hall\x1b[7m9").encode()
    n["hex"] = (text + bytes(20 - len(text))).hex().upper()
    n["text"] = text.decode()
json.dump(info, open(files["info"], "w"), indent=2)
for f in m["files"]:
    data = open(f["name"], "rb").read()
    f["size"], f["sha256"] = len(data), hashlib.sha256(data).hexdigest()
json.dump(m, open("manifest.json", "w"), indent=2)
PY
run 0 restore bk1 "$net#3"
run 0 status "$line#3"
grep -q " 7  Hall 7$" out || e2e_fail "the names did not arrive: $(cat out)"
grep -qF ' 9  Hall\x1B[7m9' out && ! grep -q $'\x1b' out ||
    e2e_fail "a name's control character reached the terminal: $(cat -v out)"

# Over TCP from 3, over the pseudo-terminal into 4: the two are then equal.
run 0 backup "$net#3" --to bk2
run 0 restore bk2 "$line#4"
e2e_wait 10 eval '[ -n "$(amp_items 4 live)" ] && [ "$(amp_items 3 live)" = "$(amp_items 4 live)" ]' ||
    e2e_fail "blocks in use differ"
[ "$(amp_items 3 group)" = "$(amp_items 4 group)" ] || e2e_fail "stored groups differ"
[ "$(amp_items 3 name)" = "$(amp_items 4 name)" ] || e2e_fail "names differ"
[ "$(amp_items 3 group | awk '{ print $2 }' | sort -u | wc -l)" -eq 20 ] ||
    e2e_fail "the groups are not all different"

# A backup never replaces a folder that holds more than the previous backup:
# another backup put inside it stays, and nothing is read.
cp -r bk2 bk4 && cp -r bk1 bk4/com5
run 2 backup "$net#3" --to bk4
[ -f bk4/com5/manifest.json ] && grep -q "bk4: holds com5/" err ||
    e2e_fail "a backup over a folder holding another: $(cat err)"

# diff and set: equal, then one parameter apart.
run 0 diff bk2/*-live.txt "$line#4"
run 0 set "$line#4" out1.mute=on master.volume=-12.04
grep -q "master.volume = -12.0 dB" out || e2e_fail "set printed: $(cat out)"
run 1 diff "$line#3" "$net#4"
grep -q "out1.mute" out || e2e_fail "diff printed: $(cat out)"

# The response graph, from an amplifier and from a backup's file: a picture
# the window's size, vectors, and a name that says neither.
run 0 plot "$line#3" --out master.png
run 0 plot bk2/*-groups.txt --group 7 --section out2 --out out2.svg
run 0 plot bk2/*-live.txt --section out1 --out out1.pdf
[ "$(python3 -c 'import struct; d = open("master.png", "rb").read(24); print(*struct.unpack(">II", d[16:24]))')" = "720 249" ] ||
    e2e_fail "master.png is not a 720 x 249 picture"
grep -q "<svg" out2.svg || e2e_fail "out2.svg holds no drawing"
head -c 4 out1.pdf | grep -q "%PDF" || e2e_fail "out1.pdf is not a PDF"
run 2 plot "$line#3" --out graph.bmp
[ ! -e graph.bmp ] || e2e_fail "a graph was written for a name it refused"

# A damaged backup is refused before anything is sent.
cp -r bk2 bk3
sed -i '3s/^\(.\{30\}\)./\1F/' bk3/*-groups.txt
before=$(wc -l <"$E2E_SIM_LOG")
run 6 restore bk3 "$line#4"
! tail -n +"$((before + 1))" "$E2E_SIM_LOG" | grep -q "RX " || e2e_fail "frames were sent for a damaged backup"

# A file whose block was changed without its check byte is refused before
# anything is sent, and the refusal names the line: a single-group file, and
# line 5 of an eight-group file.
for stale in "live|1|stale-live.txt|stale-live.txt: its block" \
    "groups|5|stale-groups.txt|stale-groups.txt line 5 (stored group 5)"; do
    IFS='|' read -r kind n file where <<<"$stale"
    python3 - bk2/*-"$kind".txt "$n" "$file" <<'PY' || e2e_fail "could not make $file"
import sys
source, n, target = sys.argv[1], int(sys.argv[2]), sys.argv[3]
lines = open(source, newline="").read().split("\r\n")[:-1]
at = 20 + 2 * 50  # payload byte 50, its check byte left as it was
old = lines[n - 1]
lines[n - 1] = old[:at] + "%02X" % (int(old[at:at + 2], 16) ^ 0x01) + old[at + 2:]
open(target, "w", newline="").write("".join(l + "\r\n" for l in lines))
PY
    before=$(wc -l <"$E2E_SIM_LOG")
    run 6 restore "$file" "$line#4"
    grep -qF "$where: check byte" err || e2e_fail "the refusal does not say where: $(cat err)"
    ! tail -n +"$((before + 1))" "$E2E_SIM_LOG" | grep -q "RX " || e2e_fail "frames were sent for $file"
done

# A copy asks first whether the amplifier is there: to an ID nobody answers
# nothing is written.
before=$(wc -l <"$E2E_SIM_LOG")
run 4 copy "$line#3" --to "$line#9"
grep -q "under way: status" err || e2e_fail "copy did not say what it was doing: $(cat err)"
! tail -n +"$((before + 1))" "$E2E_SIM_LOG" | grep -q "RX id 9 (wire 08) A1 write" ||
    e2e_fail "copy wrote to an ID nobody answers"

# Ctrl+C in the middle of a restore: it stops after the step under way and
# says what was written.
"$ampctl" "${patient[@]}" restore bk2 "$line#4" >out 2>err &
pid=$!
sleep 4
kill -INT $pid
wait $pid
got=$?
e2e_log "interrupted restore -> $got: $(cat err)"
[ $got -eq 4 ] || e2e_fail "an interrupted restore gave $got"
grep -q "finished: stored group 1," err && grep -q "under way: stored group" err ||
    e2e_fail "the report does not say what was written: $(cat err)"

# Nobody, no port, no such command.
run 4 status "$line#9"
run 3 status "/nonexistent/tty#1"
run 3 status "tcp://127.0.0.1:1#1"
run 2 frobnicate
run 2 set "$line#4" out1.gain=loud

# An amplifier whose stored groups do not keep what is written: exit 5.
"$ampsim" --link "$E2E_WORK/line2" --ids 1 --forget-command 29 --quiet 2>/dev/null &
e2e_started $!
e2e_wait 10 test -L "$E2E_WORK/line2" || e2e_fail "second ampsim made no link"
run 5 restore bk2/*-groups.txt "$E2E_WORK/line2#1"
grep -q "read back differs in stored group 1" err || e2e_fail "no read-back report: $(cat err)"
e2e_log "PASS"
