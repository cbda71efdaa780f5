#!/usr/bin/env bash
# End to end through a device server (E2E_NETWORK=tcp or rfc2217): the server
# stops in the middle of an eight-group save. The program says the link was
# lost, writes no file and is disconnected; once the server is back, a
# connect works again.
# Usage: device_server_stops.sh <a|b> <program> <ampsim> <screenshot dir>
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2e_lib.sh"
e2e_room "$@"

e2e_begin device-server-stops "$@"
[ -n "$E2E_NETWORK" ] || e2e_fail "set E2E_NETWORK to tcp or rfc2217"

e2e_start_xvfb
e2e_pick_link
e2e_start_sim "$ampsim" --ids 1
e2e_enter_files_folder
e2e_start_and_close_search "$program"
e2e_connect

request_re='RX id 1 [(]wire 00[)] A2 request cmd 29 stored-group'
e2e_click "${E2E_BUTTON4[@]}"
e2e_wait 20 eval '[ "$(e2e_sim_count "$request_re")" -ge 3 ]' || e2e_fail "no stored-group requests"
e2e_stop_device_server
e2e_shot server-stopped
e2e_answer_message link-lost-message
heard=$(e2e_sim_count "$request_re")
[ "$heard" -lt 20 ] || e2e_fail "all 20 groups were asked for before the server stopped"
sleep 20  # longer than the save's own time-out
e2e_no_other_window || e2e_fail "a second message or a dialog after the lost link"
[ -z "$(ls -A "$files")" ] || e2e_fail "a file was written: $(ls "$files")"
e2e_shot disconnected

e2e_start_device_server
blocks_before=$(e2e_sim_count "TX .*cmd 28 block")
e2e_select_port "${E2E_PORT_LIST[@]}"
e2e_click "${E2E_BUTTON3[@]}"
e2e_wait 20 eval '[ "$(e2e_sim_count "TX .*cmd 28 block")" -gt "$blocks_before" ]' ||
    e2e_fail "no handshake after the server came back"
e2e_wait 20 e2e_polls_answered 3 || e2e_fail "no polls answered after reconnecting"
e2e_no_other_window || e2e_fail "a message appeared while reconnecting"
e2e_shot connected-again
e2e_log "PASS"
