#!/usr/bin/env bash
# End to end: the real program under Xvfb saves the virtual amplifier's
# settings to a single-group and an eight-group file through its file dialogs,
# loads changed copies back, and saves again: the second files must hold what
# was loaded, so the amplifier took both loads.
# Usage: files_round_trip.sh <a|b> <program> <ampsim> <screenshot dir>
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2e_lib.sh"
e2e_room "$@"

e2e_begin files-round-trip "$@"

e2e_start_xvfb
e2e_pick_link 0 1
e2e_start_sim "$ampsim" --ids 1
e2e_start_and_close_search "$program"
e2e_connect

files=$E2E_WORK/files
mkdir -p "$files"

# A single-group file: the block answer as one line of 664 hex digits, CR LF.
check_single() {
    local f=$1
    [ "$(wc -c <"$f")" -eq 666 ] || e2e_fail "$f: $(wc -c <"$f") bytes, not 666"
    head -c 664 "$f" | grep -Eqx '[0-9A-F]{664}' || e2e_fail "$f: not 664 hex digits"
    [ "$(tail -c 2 "$f" | od -An -tx1 | tr -d ' \n')" = 0d0a ] || e2e_fail "$f: no CR LF"
}

# An eight-group file: 20 such lines.
check_eight() {
    local f=$1
    [ "$(wc -c <"$f")" -eq $((20 * 666)) ] || e2e_fail "$f: $(wc -c <"$f") bytes, not 20 lines"
    [ "$(grep -Ec $'^[0-9A-F]{664}\r$' "$f")" -eq 20 ] || e2e_fail "$f: not 20 lines of 664 hex digits"
}

# The payload of a line (characters 21..660): the 320-byte block.
payload() { sed -n "${2:-1}p" "$1" | cut -c21-660; }

save_single() {  # save_single <file> <shot>
    e2e_click "${E2E_BUTTON6[@]}"
    e2e_answer_file_dialog "$1" "$2"
    e2e_wait 20 test -s "$1" || e2e_fail "$1 was not written"
    e2e_wait 30 e2e_polling_again || e2e_fail "no polling after saving $1"
    check_single "$1"
}

save_eight() {  # save_eight <file> <shot>: 20 requests 700 ms apart, then the dialog
    e2e_click "${E2E_BUTTON4[@]}"
    e2e_answer_file_dialog "$1" "$2"
    e2e_wait 20 test -s "$1" || e2e_fail "$1 was not written"
    e2e_wait 30 e2e_polling_again || e2e_fail "no polling after saving $1"
    check_eight "$1"
}

save_single "$files/single.txt" save-single-dialog
save_eight "$files/eight.txt" save-eight-dialog
# The stored groups start as copies of the block in use.
for g in $(seq 20); do
    [ "$(payload "$files/eight.txt" "$g")" = "$(payload "$files/single.txt")" ] ||
        e2e_fail "stored group $g differs from the block in use"
done
e2e_shot saved

# Changed copies: sections 35..39 of the block (its last 40 bytes, characters
# 581..660) are carried untouched by program and amplifier; give them a mark,
# in the eight-group file one per group.
mark() {  # mark <line> <byte>
    local b
    b=$(printf '%02X' "$2")
    printf '%s%s%s\r\n' "$(cut -c1-580 <<<"$1")" "$(printf "$b%.0s" $(seq 40))" "$(cut -c661-664 <<<"$1")"
}
mark "$(head -n 1 "$files/single.txt" | tr -d '\r')" 0xA5 >"$files/single-marked.txt"
for g in $(seq 20); do
    mark "$(sed -n "${g}p" "$files/eight.txt" | tr -d '\r')" $((0x30 + g))
done >"$files/eight-marked.txt"
check_single "$files/single-marked.txt"
check_eight "$files/eight-marked.txt"

# Load the single-group file: one block write, then the window is locked for
# a while; the look of Button8 (never clicked, never under the mouse) tells
# when it is free again.
e2e_crop "${E2E_BUTTON8_RECT[@]}" "$E2E_WORK/button8.png"
writes_before=$(e2e_sim_count "RX .*A1 write   cmd 28")
e2e_click "${E2E_BUTTON7[@]}"
e2e_answer_file_dialog "$files/single-marked.txt" load-single-dialog
e2e_wait 20 eval '[ "$(e2e_sim_count "RX .*A1 write   cmd 28")" -gt "$writes_before" ]' ||
    e2e_fail "no block write"
e2e_shot single-loaded
e2e_wait 30 e2e_region_same "${E2E_BUTTON8_RECT[@]}" "$E2E_WORK/button8.png" ||
    e2e_fail "the window stayed locked after the single-group load"
e2e_wait 30 e2e_polling_again || e2e_fail "no polling after the single-group load"

# Load the eight-group file: stored groups 1..20 written, then the names asked.
names_before=$(e2e_sim_count "RX .*cmd 26 names")
e2e_click "${E2E_BUTTON5[@]}"
e2e_answer_file_dialog "$files/eight-marked.txt" load-eight-dialog
group_writes() { grep "RX .*A1 write .*cmd 29" "$E2E_SIM_LOG" | grep -o 'group [0-9][0-9]*' | tr '\n' ' '; }
expected_writes=$(for g in $(seq 20); do printf 'group %d ' "$g"; done)
e2e_wait 60 eval '[ "$(group_writes)" = "$expected_writes" ]' ||
    e2e_fail "stored-group writes: $(group_writes)"
e2e_wait 20 eval '[ "$(e2e_sim_count "RX .*cmd 26 names")" -gt "$names_before" ]' ||
    e2e_fail "no name request after the eight-group load"
e2e_wait 30 e2e_region_same "${E2E_BUTTON8_RECT[@]}" "$E2E_WORK/button8.png" ||
    e2e_fail "the window stayed locked after the eight-group load"
e2e_wait 30 e2e_polling_again || e2e_fail "no polling after the eight-group load"
e2e_shot eight-loaded

# Saved again, the files hold what was loaded.
save_single "$files/single-again.txt" save-single-again-dialog
[ "$(payload "$files/single-again.txt")" = "$(payload "$files/single-marked.txt")" ] ||
    e2e_fail "the block in use is not the loaded one"
save_eight "$files/eight-again.txt" save-eight-again-dialog
for g in $(seq 20); do
    [ "$(payload "$files/eight-again.txt" "$g")" = "$(payload "$files/eight-marked.txt" "$g")" ] ||
        e2e_fail "stored group $g is not the loaded one"
done
e2e_shot saved-again
e2e_log "PASS"
