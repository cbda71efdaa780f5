#!/usr/bin/env bash
# End to end: connected to the amplifier with ID 1, the user gives it the new
# ID 7 (the ID box: field RzEdit2, button Button1). The amplifier must take
# it and acknowledge, the program must say so and keep polling the amplifier
# under its new ID, and an edit must reach it there.
# Usage: new_device_id.sh <a|b> <program> <ampsim> <screenshot dir>
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2e_lib.sh"
e2e_room "$@"

e2e_begin new-device-id "$@"

# The ID box RzGroupBox15 at 216,8 in GroupBox2 (7,2): RzEdit2 8,36 (50x22),
# Button1 62,35 (46x24). The edit: edition B's master polarity button
# RzButton6 (GroupBox1 7,98; 238,10 32x24); the master main section is
# section 27, its polarity byte 6.
id_field=(256 57)
id_button=(308 57)
polarity_button=(261 120)
master_offset=216
[ "$edition" = b ] || e2e_fail "this journey edits through edition B's strip"

e2e_start_xvfb
e2e_pick_link 1 0
e2e_start_sim "$ampsim" --ids 1
e2e_start_and_close_search "$program"
e2e_connect

e2e_type_into "${id_field[@]}" 7
e2e_click "${id_button[@]}"
e2e_wait 20 eval '[ "$(e2e_dump_id 1)" = 7 ]' || e2e_fail "the amplifier did not take ID 7"
e2e_sim_has "RX id 1 (wire 00) A1 write   cmd 21 settings" || e2e_fail "no settings write to ID 1"
# The acknowledgement goes out from the old address.
e2e_wait 10 e2e_sim_has "TX id 1 (wire 00) 51 ack     cmd 21 settings" || e2e_fail "the amplifier did not acknowledge"
# "设备ID更改为       7"
e2e_answer_message id-changed

# Polling goes on under the new ID, answered by the amplifier, and the
# watchdog keeps the connection.
polls_to_new() { grep -c "TX id 7 (wire 06) 52 data    cmd 2B status" "$E2E_SIM_LOG" || true; }
e2e_wait 20 eval '[ "$(polls_to_new)" -ge 5 ]' || e2e_fail "the polls are not answered under ID 7"
changed_at=$(grep -n "A1 write   cmd 21 settings" "$E2E_SIM_LOG" | head -n 1 | cut -d: -f1)
tail -n +$((changed_at + 1)) "$E2E_SIM_LOG" | grep -q "RX id 1 (wire 00)" &&
    e2e_fail "frames still go to ID 1 after the change"
e2e_no_other_window || e2e_fail "a message appeared while polling under the new ID"
e2e_shot polling-new-id

# An edit reaches the amplifier under its new ID: master polarity inverted.
e2e_click "${polarity_button[@]}"
e2e_wait 20 e2e_live_is 1 $master_offset 00002D0100000100 ||
    e2e_fail "the master section in the amplifier: $(e2e_live_bytes 1 $master_offset 8)"
e2e_sim_has "RX id 7 (wire 06) A1 write   cmd 03 section" || e2e_fail "the edit did not go to ID 7"
e2e_wait 20 e2e_polling_again || e2e_fail "no polling after the edit"
polls=$(polls_to_new)
e2e_wait 20 eval '[ "$(polls_to_new)" -ge $((polls + 3)) ]' || e2e_fail "polling under ID 7 stopped"
e2e_no_other_window || e2e_fail "a message appeared after the edit"
e2e_shot edited-under-new-id
e2e_log "PASS"
