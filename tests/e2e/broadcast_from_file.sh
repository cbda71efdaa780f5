#!/usr/bin/env bash
# End to end: two amplifiers (IDs 1 and 5) share one line. The user switches
# broadcast mode on (RzButton8), connects, answers the broadcast question
# with Yes, and gives the initial data from a single-group file (Button11 of
# the initial-data box). Both amplifiers must then hold the file's block,
# the program must show it, and an edit must reach both amplifiers.
# Usage: broadcast_from_file.sh <a|b> <program> <ampsim> <screenshot dir>
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2e_lib.sh"
e2e_room "$@"

e2e_begin broadcast-from-file "$@"
[ "$edition" = a ] || e2e_fail "this journey follows edition A's broadcast layout"

# RzButton8 in RzGroupBox10 (150,8; button 6,10 48x62) of GroupBox2 (7,2).
# Broadcast mode moves GroupBox2 to top 90 and Button3 to 10,31 in it; the
# port list stays at 66,12, the label "COM :" at 10,16. The initial-data box
# RzGroupBox16 at 208,448 holds Button11 at 22,70 (240x28). The master
# low-pass field RzEdit206 (crossover section 28) of the editors area.
broadcast_before=(187 51)
broadcast_after=(187 139)
E2E_BUTTON3=(69 135)
E2E_BUTTON3_RECT=(17 121 104 28)
E2E_PORT_LIST=(111 112)
port_label=(17 106 40 14)
init_box=(208 448 330 120)
button11=(350 532)
lowpass=(523 532)
crossover_offset=224

e2e_start_xvfb
e2e_pick_link 0 1
e2e_start_sim "$ampsim" --ids 1,5
e2e_start_and_close_search "$program"

# The file: the factory block with the master low-pass at 1000 Hz (index
# 136 = 88) and the unused sections 35..39 marked, as a whole block frame
# of 664 hex digits and CR LF (header and check byte are the file's own).
factory=$(e2e_dump 1 live)
[ ${#factory} -eq 640 ] || e2e_fail "no block in ampsim's dump"
block=${factory:0:$((2 * crossover_offset))}0000000088000000${factory:$((2 * crossover_offset + 16))}
block=${block:0:560}$(printf '5A%.0s' $(seq 40))
file=$E2E_WORK/initial.txt
e2e_single_file "$block" "$file" || e2e_fail "no block line for the file"
[ "$(wc -c <"$file")" -eq 666 ] || e2e_fail "the file is not one block line"

# Broadcast mode on, while disconnected.
e2e_click "${broadcast_before[@]}"
# "广播模式已开通。"
e2e_answer_message broadcast-on
e2e_wait 10 e2e_region_drawn "${E2E_BUTTON3_RECT[@]}" || e2e_fail "Button3 did not move"
e2e_shot broadcast-layout
e2e_crop "${port_label[@]}" "$E2E_WORK/port-label.png"

# Connect: the broadcast question, answered Yes, then the initial-data box.
e2e_select_port "${E2E_PORT_LIST[@]}"
e2e_crop "${E2E_BUTTON3_RECT[@]}" "$E2E_WORK/button3.png"
e2e_click "${E2E_BUTTON3[@]}"
e2e_wait 5 e2e_region_differs "${E2E_BUTTON3_RECT[@]}" "$E2E_WORK/button3.png" ||
    e2e_fail "the first click on Button3 changed nothing"
sleep 3
e2e_crop "${init_box[@]}" "$E2E_WORK/init-box.png"
e2e_click "${E2E_BUTTON3[@]}"
# "在广播模式，必须把所有的设备统一的数据，否则不能播放模式。", Yes by its key
e2e_answer_message broadcast-question y
e2e_wait 10 e2e_region_differs "${init_box[@]}" "$E2E_WORK/init-box.png" ||
    e2e_fail "no initial-data box"
sleep 0.5
e2e_shot initial-data-box
e2e_sim_has "cmd 28 block" && e2e_fail "a handshake was sent in broadcast mode"

# Initial data from the file: two broadcast block writes reach both.
e2e_click "${button11[@]}"
e2e_answer_file_dialog "$file" open-file-dialog
e2e_wait 30 eval '[ "$(e2e_dump 1 live)" = "$block" ] && [ "$(e2e_dump 2 live)" = "$block" ]' ||
    e2e_fail "the amplifiers do not hold the file's block"
e2e_wait 30 eval '[ "$(e2e_sim_count "RX id all (wire FF) A1 write   cmd 28 block")" -ge 2 ]' ||
    e2e_fail "the block was not written twice to all"
e2e_shot copied
# The panels are free again when the label looks as before the connect.
e2e_wait 30 e2e_region_same "${port_label[@]}" "$E2E_WORK/port-label.png" ||
    e2e_fail "the window stayed locked after the copy"
sleep 0.5
e2e_wait 20 e2e_shows "${lowpass[@]}" 1000 ||
    e2e_fail "the low-pass field shows '$E2E_SHOWN', not the file's 1000"
e2e_shot unlocked

# An edit reaches both: the low-pass typed as 2500 (2520 Hz, index 168 = A8).
e2e_type_field "${lowpass[@]}" 2500
edited=${block:0:$((2 * crossover_offset))}00000000A8000000${block:$((2 * crossover_offset + 16))}
e2e_wait 20 eval '[ "$(e2e_dump 1 live)" = "$edited" ] && [ "$(e2e_dump 2 live)" = "$edited" ]' ||
    e2e_fail "the edit did not reach both amplifiers"
e2e_sim_has "RX id all (wire FF) A1 write   cmd 04 section" || e2e_fail "the edit was not broadcast"
# No polling in broadcast mode: no status request to a single ID since the
# start-up search.
connected_at=$(grep -n "RX id all" "$E2E_SIM_LOG" | head -n 1 | cut -d: -f1)
tail -n +"$connected_at" "$E2E_SIM_LOG" | grep -Eq "RX id [0-9]+ .*A2 request" &&
    e2e_fail "a request to a single amplifier in broadcast mode"
e2e_no_other_window || e2e_fail "a message appeared in broadcast mode"
e2e_shot edited-both
e2e_log "PASS"
