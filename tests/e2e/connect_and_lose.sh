#!/usr/bin/env bash
# End to end: the real program under Xvfb finds the virtual amplifier in its
# start-up search, connects through Button3, shows the temperature, and drops
# the connection with the watchdog's message when the amplifier falls silent.
# Usage: connect_and_lose.sh <a|b> <program> <ampsim> <screenshot dir>
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2e_lib.sh"
e2e_room "$@"

e2e_begin connect-and-lose "$@"

e2e_start_xvfb
if [ "$edition" = a ]; then e2e_pick_link 0 1; else e2e_pick_link 1 0; fi
# Silent well after the search and the connect have ended.
silent_ms=$((40000 + 6000 * $(e2e_port_estimate)))
e2e_start_sim "$ampsim" --ids 1 --silent-after "$silent_ms"
e2e_start_and_close_search "$program"

e2e_connect
e2e_sim_has "TX id 1 (wire 00) 52 data    cmd 2B status" || e2e_fail "no status answer"
silent_at=$((E2E_SIM_START + silent_ms / 1000 + 1))
[ $SECONDS -lt "$silent_at" ] || e2e_fail "the connect ended after the amplifier fell silent"
e2e_log "waiting for the amplifier to fall silent ($((silent_at - SECONDS)) s)"
while [ $SECONDS -lt "$silent_at" ]; do
    e2e_no_other_window || e2e_fail "a message appeared before the amplifier fell silent"
    sleep 0.5
done
e2e_polls_answered 10 || e2e_fail "the polls were not answered until the silence"
e2e_wait 20 e2e_has_other_window || e2e_fail "no message box after the amplifier fell silent"
e2e_log "message box $(e2e_other_windows | tr '\n' ' ')after $((SECONDS - silent_at + 1)) s of silence"
sleep 0.5
e2e_shot link-lost-message
e2e_log "PASS"
