#!/usr/bin/env bash
# End to end: two amplifiers (IDs 1 and 5) share one line; the start-up
# search of the real program finds both, and its result panel lists both.
# Usage: search_two_amplifiers.sh <a|b> <program> <ampsim> <screenshot dir>
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2e_lib.sh"
e2e_room "$@"

e2e_begin search-two-amplifiers "$@"

e2e_start_xvfb
e2e_pick_link 0 1
e2e_start_sim "$ampsim" --ids 1,5
e2e_start_and_search "$program"

# Both answered their probe, and no other ID was taken for one of them.
e2e_sim_has "TX id 5 (wire 04) 52 data    cmd 2B status" ||
    e2e_fail "the start-up search did not reach the amplifier with ID 5"
e2e_shot result-panel

# The entries of the quick search: one per hit, "COMp--" + the ID caption
# of the edition + the ID + " , ", the first four on the first line.
case $edition in
    a) caption="设备ID" ;;
    b) caption="设备 ID  " ;;
esac
expected="${E2E_COM}--${caption}1 , ${E2E_COM}--${caption}5 , "
e2e_wait 20 e2e_shows "${E2E_MEMO1[@]}" "$expected" ||
    e2e_fail "the result list reads '$E2E_SHOWN', not '$expected'"
e2e_log "result list: '$E2E_SHOWN'"
e2e_shot both-listed

e2e_close_search_panel
e2e_log "PASS"
