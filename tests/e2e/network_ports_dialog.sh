#!/usr/bin/env bash
# End to end: a network port added in the File menu's dialog shows in the port
# list, is still there after a restart (the same user configuration) where the
# start-up search and a connection reach the virtual amplifier behind it, a
# TCP port, and is removed again in the dialog.
# Usage: network_ports_dialog.sh <a|b> <program> <ampsim> <screenshot dir>
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2e_lib.sh"
e2e_room "$@"

e2e_begin network-ports-dialog "$@"

# The user's configuration lives here for both runs, not in the real one.
export XDG_CONFIG_HOME=$E2E_WORK/config
mkdir -p "$XDG_CONFIG_HOME"
kept=$XDG_CONFIG_HOME/AmpDesk/ampdesk.conf
# RzComboBox1 in the client area: GroupBox2 (7,2) + (66,12 76x21); the
# status bar's panel 0 (200 wide) on the window's last 19 rows.
port_list_rect=(73 14 76 21)
if [ "$edition" = a ]; then window_height=787; else window_height=753; fi
status_rect=(3 $((window_height - 19 - E2E_MENU)) 196 17)

e2e_start_xvfb

# The amplifier behind a TCP port of its own choosing, as a device server.
E2E_SIM_LOG=$E2E_WORK/sim.log
E2E_DUMP=$E2E_WORK/dump
"$ampsim" --listen 0 --ids 1 --log "$E2E_SIM_LOG" --dump "$E2E_DUMP" \
    >"$E2E_WORK/sim.out" 2>"$E2E_WORK/sim.err" &
E2E_SIM_PID=$!
e2e_started $E2E_SIM_PID
sim_address() { grep -o 'tcp://127\.0\.0\.1:[0-9]*' "$E2E_WORK/sim.out" | head -n 1; }
sim_listening() { [ -n "$(sim_address)" ]; }
e2e_wait 10 sim_listening || e2e_fail "ampsim did not listen: $(cat "$E2E_WORK/sim.err")"
address=$(sim_address)
e2e_log "ampsim on $address"

# The program up and its start-up search ended (the main groups are drawn).
start() {
    e2e_start_program "$program"
    e2e_wait $((10 * $(e2e_port_estimate) + 60)) e2e_region_drawn "${E2E_BUTTON3_RECT[@]}" ||
        e2e_fail "the start-up search did not end"
    sleep 1
    e2e_shot "$1"
}

# The File menu ("文件", the first item of the menu bar), its first item.
open_dialog() {
    xdotool mousemove 20 10 click 1
    sleep 0.8
    e2e_shot file-menu
    xdotool key Down
    sleep 0.2
    xdotool key Return
    e2e_wait 10 e2e_has_other_window || e2e_fail "no network ports dialog"
    sleep 0.8
    dialog=$(e2e_other_windows | head -n 1)
    # No window manager: give the dialog the keyboard ourselves.
    xdotool windowfocus --sync "$dialog" 2>/dev/null || true
    sleep 0.3
}

close_dialog() {
    xdotool windowfocus --sync "$dialog" 2>/dev/null || true
    xdotool key Escape
    e2e_wait 10 e2e_no_other_window || e2e_fail "the dialog did not close"
    sleep 0.5
}

# ---- First run: the port added ----
start first-start
e2e_crop "${port_list_rect[@]}" "$E2E_WORK/list-before.png"
open_dialog
e2e_shot dialog-open
# The name field has the focus; Tab leads to the address, then to Add.
xdotool type --delay 40 "rack"
xdotool key Tab
xdotool type --delay 20 "$address"
sleep 0.3
e2e_shot dialog-typed
xdotool key Tab space
e2e_wait 5 grep -q "address=$address" "$kept" 2>/dev/null ||
    e2e_fail "the port was not kept in $kept"
sleep 0.5
e2e_shot dialog-added
# Tab from Add skips Edit and Remove (nothing is selected) to Close.
xdotool key Tab space
e2e_wait 10 e2e_no_other_window || e2e_fail "Close did not close the dialog"
e2e_wait 5 e2e_region_differs "${port_list_rect[@]}" "$E2E_WORK/list-before.png" ||
    e2e_fail "the port list did not change"
sleep 0.5
e2e_shot port-list-net1
e2e_crop "${port_list_rect[@]}" "$E2E_WORK/list-net1.png"
# The list open, for the screenshot.
e2e_click "${E2E_PORT_LIST[@]}"
sleep 0.8
e2e_shot port-list-open
xdotool key Escape
sleep 0.5

# ---- Second run, the same configuration: the port is listed again ----
e2e_stop "$E2E_PROG_PID"
start second-start
e2e_region_same "${port_list_rect[@]}" "$E2E_WORK/list-net1.png" ||
    e2e_fail "the port list does not show the kept port after the restart"
# The start-up search probes the list, the kept port with it.
e2e_sim_has "TX id 1 (wire 00) 52 data    cmd 2B status" ||
    e2e_fail "the start-up search did not reach the amplifier through the kept port"

# Connecting through it: NET1 is the list's last entry and so selected at
# start; the first use of Button3 after the start disconnects.
e2e_crop "${E2E_BUTTON3_RECT[@]}" "$E2E_WORK/button3.png"
e2e_crop "${status_rect[@]}" "$E2E_WORK/status-start.png"
e2e_click "${E2E_BUTTON3[@]}"
e2e_wait 5 e2e_region_differs "${E2E_BUTTON3_RECT[@]}" "$E2E_WORK/button3.png" ||
    e2e_fail "the first click on Button3 changed nothing"
sleep 3
e2e_crop "${status_rect[@]}" "$E2E_WORK/status-disconnected.png"
e2e_click "${E2E_BUTTON3[@]}"
e2e_wait 20 e2e_handshake_done || e2e_fail "no block, names and settings exchange over TCP"
e2e_wait 20 e2e_polls_answered 3 || e2e_fail "no repeated status polls answered over TCP"
e2e_no_other_window || e2e_fail "a message appeared while connecting"
# The status bar names the connection ("连接成功NET1 rack"; see the screenshot).
e2e_region_differs "${status_rect[@]}" "$E2E_WORK/status-disconnected.png" ||
    e2e_fail "the status bar does not show the connection"
sleep 0.5
e2e_shot connected
e2e_crop "${E2E_BUTTON3_RECT[@]}" "$E2E_WORK/button3-connected.png"
sleep 2.5
e2e_click "${E2E_BUTTON3[@]}"
e2e_wait 5 e2e_region_differs "${E2E_BUTTON3_RECT[@]}" "$E2E_WORK/button3-connected.png" ||
    e2e_fail "Button3 did not disconnect"
e2e_region_same "${status_rect[@]}" "$E2E_WORK/status-disconnected.png" ||
    e2e_fail "the status bar does not show the disconnect"
sleep 0.5
e2e_shot disconnected

# ---- The port removed ----
open_dialog
e2e_shot dialog-reopened
# Back from the name field to the list, the first port chosen, then back
# past Close to Remove.
xdotool key shift+Tab
sleep 0.2
xdotool key space
sleep 0.3
e2e_shot dialog-selected
xdotool key shift+Tab shift+Tab space
e2e_wait 5 sh -c "! grep -q 'address=' '$kept'" || e2e_fail "the port is still kept in $kept"
sleep 0.5
e2e_shot dialog-removed
close_dialog
e2e_wait 5 e2e_region_same "${port_list_rect[@]}" "$E2E_WORK/list-before.png" ||
    e2e_fail "the port list still shows the removed port"
e2e_shot port-list-without-net1
e2e_log "PASS"
