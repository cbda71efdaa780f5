#!/usr/bin/env bash
# End to end: transfers own the serial line even when the user clicks them
# right after an edit, while the edit's section write and the polling that
# follows it are still due.
#  - An edit, then at once the eight-group save: the edit is written before
#    the save's first stored-group request, and from that request to the
#    answer to the last one the amplifier hears nothing but the 20 requests;
#    the file is written.
#  - An edit, then at once the single-group load: the block write arrives
#    whole (header and payload with nothing between), no section write
#    follows it, the line stays quiet during the amplifier's store pause, and
#    the amplifier holds the file's block, which the window shows.
# Usage: edits_racing_transfers.sh <a|b> <program> <ampsim> <screenshot dir>
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2e_lib.sh"
e2e_room "$@"

e2e_begin edits-racing-transfers "$@"
[ "$edition" = a ] || e2e_fail "this journey edits in edition A's fixed editors area"

# The master low-pass field RzEdit206 (crossover section 28 at block offset
# 224; the low-pass index is its byte 4).
lowpass=(523 532)
crossover_offset=224

e2e_start_xvfb
e2e_pick_link 0 1
e2e_start_sim "$ampsim" --ids 1
e2e_enter_files_folder
e2e_start_and_close_search "$program"
e2e_connect

# The frame log from line $1 on (what the amplifier heard and sent since).
log_from() { tail -n +"$1" "$E2E_SIM_LOG"; }
log_lines() { wc -l <"$E2E_SIM_LOG"; }
# Frames heard, and the simulator's notes (noise skipped, bad frames), with
# their line numbers in the log.
heard() { grep -n -E '^[0-9.]+ (RX |-- )' "$E2E_SIM_LOG"; }
section_write='RX id 1 [(]wire 00[)] A1 write   cmd 0[0-9A] section'

# Types the field's new text, commits it with Enter and clicks the control
# at once, while the edit's section write is still due.
edit_then_click() {  # edit_then_click <field x> <y> <text> <control x> <y>
    e2e_type_into "$1" "$2" "$3"
    xdotool key Return
    e2e_click "$4" "$5"
}

# ---- An edit, then the eight-group save -------------------------------------

# The low-pass typed as 2500: 2520 Hz, index 168 = A8.
start=$(($(log_lines) + 1))
edit_then_click "${lowpass[@]}" 2500 "${E2E_BUTTON4[@]}"
request_re='RX id 1 [(]wire 00[)] A2 request cmd 29 stored-group group'
answer20_re='TX id 1 [(]wire 00[)] 52 data    cmd 29 stored-group group 20 '
# 20 requests 700 ms apart; the answer to the last one ends the exchange.
e2e_wait 40 eval 'log_from "$start" | grep -Eq "$answer20_re"' ||
    e2e_fail "no answer to the 20th stored-group request"
e2e_shot save-requests-answered
first=$(heard | awk -F: -v s="$start" -v re="$request_re" '$1 >= s && $0 ~ re { print $1; exit }')
last=$(grep -n -E "$answer20_re" "$E2E_SIM_LOG" | awk -F: -v s="$start" '$1 >= s { print $1; exit }')
# From the first request to the last answer: the 20 requests, in order, and
# nothing else heard.
expected=$(for g in $(seq 20); do printf 'RX id 1 (wire 00) A2 request cmd 29 stored-group group %d section 0 len 0 check ok\n' "$g"; done)
during=$(heard | awk -F: -v a="$first" -v b="$last" '$1 >= a && $1 <= b' | cut -d: -f2-)
if [ "$(cut -d' ' -f2- <<<"$during")" != "$expected" ]; then
    others=$(grep -v -E "^[0-9.]+ $request_re [0-9]+ section 0 len 0 check ok\$" <<<"$during" || true)
    [ -n "$others" ] || e2e_fail "the save's requests were not groups 1..20 in turn"
    echo "--- heard during the eight-group save besides its requests (the first five):"
    head -n 5 <<<"$others"
    e2e_fail "$(wc -l <<<"$others") other frame(s) heard between the save's first request and the answer to its last"
fi
# The edit was written, and before the save's first request.
edits=$(heard | awk -F: -v s="$start" '$1 >= s' | grep -E "$section_write" || true)
[ -n "$edits" ] || e2e_fail "the edit made before the save was never written"
edits_after=$(heard | awk -F: -v a="$first" '$1 >= a' | grep -E "$section_write" || true)
[ -z "$edits_after" ] || e2e_fail "the edit was written after the save's first request: $edits_after"
e2e_live_is 1 $((crossover_offset + 4)) A8 ||
    e2e_fail "the amplifier's low-pass byte is $(e2e_live_bytes 1 $((crossover_offset + 4)) 1), not the edit's A8"

# The dialog follows; the file holds the amplifier's 20 stored groups.
eight=$files/eight.txt
e2e_answer_file_dialog "$eight" save-eight-dialog
e2e_wait 20 test -s "$eight" || e2e_fail "the eight-group file was not written"
e2e_no_other_window || e2e_fail "a message appeared after the eight-group save"
[ "$(grep -Ec $'^[0-9A-F]{664}\r$' "$eight")" -eq 20 ] && [ "$(wc -c <"$eight")" -eq $((20 * 666)) ] ||
    e2e_fail "$eight: not 20 lines of 664 hex digits"
for g in $(seq 20); do
    [ "$(sed -n "${g}p" "$eight" | cut -c21-660)" = "$(e2e_dump 1 group "$g")" ] ||
        e2e_fail "line $g of the file is not stored group $g"
done
e2e_wait 30 e2e_polling_again || e2e_fail "no polling after the eight-group save"
e2e_shot saved

# ---- An edit, then the single-group load ------------------------------------

# The file: the block in use with the low-pass at 1000 Hz (index 136 = 88)
# and the unused sections 35..39 marked.
live=$(e2e_dump 1 live)
block=${live:0:$((2 * crossover_offset))}0000000088000000${live:$((2 * crossover_offset + 16))}
block=${block:0:560}$(printf '5A%.0s' $(seq 40))
e2e_single_file "$block" "$files/m.txt" || e2e_fail "the file is not one block line"

# Button8 (never clicked, never under the mouse) looks as now once the load
# has unlocked the window.
e2e_crop "${E2E_BUTTON8_RECT[@]}" "$E2E_WORK/button8.png"
# The low-pass typed as 4000: index 184 = B8. The open dialog starts in
# $files: the short name gets the load going while the edit's write and the
# polling after it may still be due.
start=$(($(log_lines) + 1))
edit_then_click "${lowpass[@]}" 4000 "${E2E_BUTTON7[@]}"
for _ in $(seq 500); do
    e2e_has_other_window && break
    sleep 0.02
done
dialog=$(e2e_other_windows | head -n 1)
[ -n "$dialog" ] || e2e_fail "no open dialog"
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
xdotool type --delay 10 m.txt
xdotool key Return
if ! e2e_wait 3 e2e_no_other_window; then
    # Keys lost while the dialog came up: the full path, the usual way.
    [ "$(e2e_other_windows | wc -l)" -eq 1 ] || e2e_fail "the open dialog did not take the name m.txt"
    e2e_log "the short name did not reach the open dialog; the full path instead"
    e2e_answer_file_dialog "$files/m.txt" load-single-dialog
fi
block_re='RX id 1 [(]wire 00[)] A1 write   cmd 28 block'
e2e_wait 20 eval 'log_from "$start" | grep -Eq "$block_re"' || e2e_fail "no block write"
e2e_shot loading
e2e_wait 30 e2e_region_same "${E2E_BUTTON8_RECT[@]}" "$E2E_WORK/button8.png" ||
    e2e_fail "the window stayed locked after the single-group load"
e2e_wait 30 e2e_polling_again || e2e_fail "no polling after the single-group load"

since=$(heard | awk -F: -v s="$start" '$1 >= s')
at=$(grep -E "$block_re" <<<"$since" | head -n 1 | cut -d: -f1)
written=$(grep -E "$block_re" <<<"$since" | head -n 1 | cut -d: -f2-)
# Header and payload with nothing between them arrive as one good frame; a
# frame in the gap spoils it and is found inside it.
[[ "$written" == *" group 0 section 0 len 320 check ok" ]] ||
    e2e_fail "the block write did not arrive whole: $written"
spoilt=$(grep -E ' -- (skipped|incomplete)|: ignored' <<<"$since" || true)
[ -z "$spoilt" ] || e2e_fail "bytes thrown away during the load: $(head -n 1 <<<"$spoilt")"
# The load supersedes the edit: no section write after the block.
late=$(awk -F: -v a="$at" '$1 > a' <<<"$since" | grep -E "$section_write" || true)
[ -z "$late" ] || e2e_fail "$(wc -l <<<"$late") section write(s) after the loaded block, the first: $(head -n 1 <<<"$late" | cut -d: -f2-)"
# The amplifier stores the block for 8 s after the payload (its log time is
# the payload's end): nothing is sent meanwhile.
t0=$(cut -d' ' -f1 <<<"$written")
early=$(awk -F: -v a="$at" '$1 > a' <<<"$since" | cut -d: -f2- |
    awk -v t0="$t0" '$1 < t0 + 7.0' || true)
[ -z "$early" ] || e2e_fail "$(wc -l <<<"$early") frame(s) during the amplifier's store pause after the block at $t0, the first: $(head -n 1 <<<"$early")"
[ "$(e2e_dump 1 live)" = "$block" ] || e2e_fail "the amplifier does not hold the file's block"
e2e_wait 20 e2e_shows "${lowpass[@]}" 1000 ||
    e2e_fail "the low-pass field shows '$E2E_SHOWN', not the file's 1000"
e2e_shot loaded
e2e_log "PASS"
