#!/usr/bin/env bash
# End to end: connected, the user changes a setting, stores the settings in
# use as a named preset in the amplifier (the preset box: save list, name
# field, save button), changes the setting again, and recalls the preset
# (load list, load button). The amplifier must hold the stored group under
# its name, and after the recall its block in use must be that group again,
# with the program showing the stored value.
# Usage: preset_store_recall.sh <a|b> <program> <ampsim> <screenshot dir>
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2e_lib.sh"
e2e_room "$@"

e2e_begin preset-store-recall "$@"

# The preset box RzGroupBox4 at 338,8 in GroupBox2 (7,2): load list
# RzComboBox10 52,12 (128x22), load button RzButton9 at width-66,11 (58x25),
# save list RzComboBox11 52,44 (64x22), name field RzEdit1 120,44 (60x22),
# save button RzButton10 at width-66,43; the box is 250 wide in edition A,
# 256 in B. The master low-pass field RzEdit206 of edition A's editors area.
case $edition in
    a) preset_width=250 ;;
    b) preset_width=256 ;;
esac
load_list=(461 33)
load_button=$((7 + 338 + preset_width - 66 + 29))
save_list=(429 65)
name_field=(495 65)
save_button=$load_button
lowpass=(523 532)
crossover_offset=224
[ "$edition" = a ] || e2e_fail "this journey drives edition A's fixed editors area"

e2e_start_xvfb
e2e_pick_link 0 1
e2e_start_sim "$ampsim" --ids 1
e2e_start_and_close_search "$program"
e2e_connect

# A setting of our own: the master low-pass at 2520 Hz (index 168 = A8).
e2e_type_field "${lowpass[@]}" 2500
e2e_wait 20 e2e_live_is 1 $crossover_offset 00000000A8000000 ||
    e2e_fail "the low-pass did not reach the amplifier"
stored=$(e2e_dump 1 live)

# Store it as the second user group (save list entry 1, group 2).
name="Hall 7"
e2e_choose_entry "${save_list[@]}" 1
e2e_type_into "${name_field[@]}" "$name"
e2e_click "$save_button" "${save_list[1]}"
e2e_wait 20 eval '[ "$(e2e_dump 1 name 2)" = "$(e2e_name_hex "$name")" ]' ||
    e2e_fail "the name of group 2 in the amplifier: $(e2e_dump 1 name 2)"
# "成功保存。"
e2e_answer_message save-acknowledged
e2e_sim_has "RX id 1 (wire 00) A1 write   cmd 27 .*group 2" || e2e_fail "no name write for group 2"
[ "$(e2e_dump 1 group 2)" = "$stored" ] || e2e_fail "group 2 does not hold the settings in use"
[ "$(e2e_dump 1 group 1)" != "$stored" ] || e2e_fail "group 1 was overwritten too"
e2e_wait 30 e2e_polling_again || e2e_fail "no polling after the save"
e2e_shot stored

# Change the setting again: the low-pass at 1000 Hz (index 136 = 88).
e2e_type_field "${lowpass[@]}" 1000
e2e_wait 20 e2e_live_is 1 $crossover_offset 0000000088000000 ||
    e2e_fail "the second low-pass did not reach the amplifier"
e2e_shot changed

# Recall: load list entry 1, which now carries the name.
e2e_choose_entry "${load_list[@]}" 1
e2e_shot load-entry-chosen
e2e_click "$load_button" "${load_list[1]}"
e2e_wait 20 e2e_sim_has "RX id 1 (wire 00) A2 request cmd 28 block        group 2" ||
    e2e_fail "no load request for group 2"
e2e_wait 20 eval '[ "$(e2e_dump 1 live)" = "$stored" ]' ||
    e2e_fail "the block in use is not the stored group after the recall"
e2e_wait 30 e2e_polling_again || e2e_fail "no polling after the recall"
[ "$(e2e_dump 1 settings | cut -d' ' -f1)" = 2 ] || e2e_fail "the last loaded group is not 2"
e2e_wait 20 e2e_shows "${lowpass[@]}" 2520 ||
    e2e_fail "after the recall the low-pass field shows '$E2E_SHOWN', not 2520"
e2e_shot recalled
e2e_log "PASS"
