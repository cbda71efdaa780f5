# Shared steps of the end-to-end tests: a private Xvfb display, the virtual
# amplifier on a pseudo-terminal link, the real program, and xdotool clicks on
# its controls. Sourced by the test scripts; every process started here is
# stopped and every link removed when the script ends.
#
# A client position (x, y) of the main window is on the screen at
# (x, y + E2E_MENU): the window sits at 0,0 under a bare Xvfb and the menu bar
# is about 20 pixels high.

E2E_MENU=20
E2E_PIDS=()
E2E_LINK=""
E2E_SIM_PID=""
E2E_PROG_PID=""
E2E_MAIN_WID=""
E2E_STEP=0
# E2E_NETWORK=tcp or rfc2217: the journey reaches the amplifier through
# ser2net on a loopback port instead of its serial port (e2e_pick_link,
# e2e_start_sim and e2e_start_program see to it).
E2E_NETWORK=${E2E_NETWORK:-}
E2E_SERVER_PID=""
E2E_PROGRAM_ARGS=()

e2e_log() { echo "[$(date +%H:%M:%S)] $*"; }

E2E_LIB_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# e2e_room "$@": called first by every journey, with its arguments: the
# journey goes on in a room of its own (room.sh: its own /dev, loopback, /tmp,
# HOME and processes), so that it can run beside the others. Where no room
# can be made, room.sh says why in one line and the journey runs as it is.
e2e_room() {
    [ -n "${AMPDESK_ROOM:-}" ] && return 0
    exec bash "$E2E_LIB_DIR/room.sh" bash "$0" "$@"
}

# e2e_begin <test name> <a|b> <program> <ampsim> [screenshot dir]: the
# arguments every journey takes; sets edition, program and ampsim, then
# e2e_init "<test name>-<edition>" and the edition's layout.
e2e_begin() {
    edition=$2
    program=$3
    ampsim=$4
    e2e_init "$1-$edition${E2E_NETWORK:+-$E2E_NETWORK}" "${5:-${E2E_SCREENSHOTS:-e2e-screenshots}}"
    e2e_edition_layout "$edition"
}

# e2e_init <test name> <screenshot dir>
e2e_init() {
    E2E_NAME=$1
    E2E_OUT=$2
    if [ "$(id -u)" -ne 0 ]; then
        echo "SKIP: the virtual amplifier's link in /dev needs root"
        exit 77
    fi
    local tool
    local tools=(Xvfb xdotool import compare convert)
    [ -n "$E2E_NETWORK" ] && tools+=(ser2net python3)
    for tool in "${tools[@]}"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "SKIP: $tool is not installed"
            exit 77
        fi
    done
    mkdir -p "$E2E_OUT"
    # Absolute: a journey may change its directory.
    E2E_OUT=$(cd "$E2E_OUT" && pwd)
    rm -f "$E2E_OUT/$E2E_NAME"-*.png "$E2E_OUT/$E2E_NAME"-ampsim.* "$E2E_OUT/$E2E_NAME"-program.out
    E2E_WORK=$(mktemp -d "/tmp/ampdesk-e2e-$E2E_NAME.XXXXXX")
    trap e2e_cleanup EXIT
    trap 'exit 130' INT TERM
    e2e_guard
}

# Should the script be killed outright (a time-out's SIGKILL), a watcher
# stops what it started and removes the link.
e2e_guard() {
    local parent=$$ work=$E2E_WORK
    (
        trap '' INT TERM
        while kill -0 "$parent" 2>/dev/null; do sleep 1; done
        [ -d "$work" ] || exit 0
        [ -f "$work/pids" ] && tac "$work/pids" | while read -r pid; do kill -KILL "$pid" 2>/dev/null; done
        if [ -f "$work/link" ]; then
            link=$(cat "$work/link")
            [ -L "$link" ] && [ ! -e "$link" ] && rm -f "$link"
        fi
        rm -rf "$work"
    ) </dev/null >/dev/null 2>&1 &
    disown
}

e2e_started() {  # e2e_started <pid>
    E2E_PIDS+=("$1")
    echo "$1" >>"$E2E_WORK/pids"
}

e2e_stop() {  # e2e_stop <pid>: TERM, then KILL if it lingers
    local pid=$1 i
    kill -0 "$pid" 2>/dev/null || return 0
    kill -TERM "$pid" 2>/dev/null || true
    for i in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

e2e_cleanup() {
    local rc=$?
    local i
    # Newest first: the program, then the amplifier, then the display.
    for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; i--)); do e2e_stop "${E2E_PIDS[i]}"; done
    # The amplifier removes its link on SIGTERM; a killed one may leave it.
    if [ -n "$E2E_LINK" ] && [ -L "$E2E_LINK" ] && [ ! -e "$E2E_LINK" ]; then rm -f "$E2E_LINK"; fi
    if [ $rc -ne 0 ] && [ -f "$E2E_WORK/sim.log" ]; then
        # Kept beside the screenshots for a look after a failure.
        cp "$E2E_WORK/sim.log" "$E2E_OUT/$E2E_NAME-ampsim.log" 2>/dev/null || true
        cp "$E2E_WORK/program.out" "$E2E_OUT/$E2E_NAME-program.out" 2>/dev/null || true
        cp "$E2E_WORK/dump" "$E2E_OUT/$E2E_NAME-ampsim.dump" 2>/dev/null || true
        cp "$E2E_WORK/ser2net.log" "$E2E_OUT/$E2E_NAME-ser2net.log" 2>/dev/null || true
        echo "--- last lines of the amplifier's log ($E2E_OUT/$E2E_NAME-ampsim.log):"
        tail -n 30 "$E2E_WORK/sim.log"
    fi
    rm -rf "$E2E_WORK"
    exit $rc
}

e2e_fail() {
    echo "FAIL: $*"
    local w
    for w in $(e2e_windows); do echo "window $w: $(xdotool getwindowname "$w" 2>/dev/null)"; done
    [ -n "${DISPLAY:-}" ] && e2e_shot failure
    exit 1
}

# e2e_wait <seconds> <command...>: polls the command until it succeeds.
e2e_wait() {
    local limit=$1
    shift
    local end=$((SECONDS + limit))
    while ! "$@"; do
        [ $SECONDS -ge $end ] && return 1
        sleep 0.3
    done
    return 0
}

e2e_start_xvfb() {
    local fdfile=$E2E_WORK/display
    : >"$fdfile"
    Xvfb -displayfd 3 -screen 0 1024x820x24 -nolisten tcp -dpi 96 3>"$fdfile" >/dev/null 2>&1 &
    e2e_started $!
    e2e_wait 20 test -s "$fdfile" || e2e_fail "Xvfb did not start"
    export DISPLAY=":$(head -n 1 "$fdfile")"
    e2e_wait 20 xdotool getmouselocation >/dev/null 2>&1 || e2e_fail "display $DISPLAY not usable"
    e2e_log "display $DISPLAY"
}

# e2e_pick_link <preferred names...>: the first /dev/ttyVA<n> not in use.
# Through a device server the link is the server's alone, outside /dev where
# the program does not list it, and the program's port is NET1.
e2e_pick_link() {
    local n
    if [ -n "$E2E_NETWORK" ]; then
        E2E_LINK=$E2E_WORK/ttyAMP
        E2E_COM=NET1
        echo "$E2E_LINK" >"$E2E_WORK/link"
        return 0
    fi
    for n in "$@" 0 1 2 3 4 5 6 7 8 9; do
        if [ ! -e "/dev/ttyVA$n" ] && [ ! -L "/dev/ttyVA$n" ]; then
            E2E_LINK=/dev/ttyVA$n
            echo "$E2E_LINK" >"$E2E_WORK/link"
            case $n in
                0) E2E_COM=COM9 ;;
                1) E2E_COM=COM10 ;;
                *) E2E_COM=COM$((121 + n)) ;;
            esac
            return 0
        fi
    done
    e2e_fail "no free /dev/ttyVA link"
}

# e2e_start_sim <ampsim> <options...>: the amplifier on E2E_LINK, logging to
# $E2E_WORK/sim.log, its state in $E2E_WORK/dump (e2e_dump).
e2e_start_sim() {
    local sim=$1
    shift
    E2E_SIM_LOG=$E2E_WORK/sim.log
    E2E_DUMP=$E2E_WORK/dump
    "$sim" --link "$E2E_LINK" --log "$E2E_SIM_LOG" --dump "$E2E_DUMP" "$@" 2>"$E2E_WORK/sim.err" &
    E2E_SIM_PID=$!
    e2e_started $E2E_SIM_PID
    E2E_SIM_START=$SECONDS
    e2e_wait 10 test -L "$E2E_LINK" || e2e_fail "ampsim made no link: $(cat "$E2E_WORK/sim.err")"
    e2e_log "ampsim on $E2E_LINK ($E2E_COM)"
    [ -n "$E2E_NETWORK" ] && e2e_start_device_server
    return 0
}

# ser2net (its own process, not the system's service) serving E2E_LINK on a
# free loopback port as raw TCP or as Telnet with the COM port option; the
# program gets the address with --port (E2E_PROGRAM_ARGS).
e2e_start_device_server() {
    local accepter
    if [ -z "${E2E_SERVER_PORT:-}" ]; then
        E2E_SERVER_PORT=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    fi
    case $E2E_NETWORK in
        tcp) accepter="tcp,127.0.0.1,$E2E_SERVER_PORT" ;;
        rfc2217) accepter="telnet(rfc2217),tcp,127.0.0.1,$E2E_SERVER_PORT" ;;
        *) e2e_fail "unknown E2E_NETWORK $E2E_NETWORK" ;;
    esac
    cat >"$E2E_WORK/ser2net.yaml" <<EOF2
%YAML 1.1
---
connection: &amplifiers
  accepter: $accepter
  connector: serialdev,$E2E_LINK,9600n81,local
EOF2
    ser2net -n -d -c "$E2E_WORK/ser2net.yaml" -P "$E2E_WORK/ser2net.pid" >>"$E2E_WORK/ser2net.log" 2>&1 &
    E2E_SERVER_PID=$!
    e2e_started $E2E_SERVER_PID
    e2e_wait 10 python3 -c "import socket; socket.create_connection(('127.0.0.1', $E2E_SERVER_PORT), 1).close()" ||
        e2e_fail "ser2net does not listen: $(cat "$E2E_WORK/ser2net.log")"
    E2E_PROGRAM_ARGS=(--port "$E2E_NETWORK://127.0.0.1:$E2E_SERVER_PORT")
    e2e_log "ser2net ($E2E_NETWORK) on 127.0.0.1:$E2E_SERVER_PORT -> $E2E_LINK"
}

# Stops the device server as a power cut would.
e2e_stop_device_server() {
    kill -KILL "$E2E_SERVER_PID" 2>/dev/null || true
    wait "$E2E_SERVER_PID" 2>/dev/null || true
    e2e_log "ser2net stopped"
}

e2e_windows() { xdotool search --onlyvisible --pid "$E2E_PROG_PID" 2>/dev/null || true; }

# The visible windows of the program other than the main window.
e2e_other_windows() { e2e_windows | grep -vx "$E2E_MAIN_WID" || true; }
e2e_has_other_window() { [ -n "$(e2e_other_windows)" ]; }
e2e_no_other_window() { [ -z "$(e2e_other_windows)" ]; }

e2e_main_window_up() {
    E2E_MAIN_WID=$(e2e_windows | head -n 1)
    [ -n "$E2E_MAIN_WID" ]
}

# e2e_enter_files_folder: the program will run in $E2E_WORK/files (its file
# dialogs start there, so a short name answers them quickly); sets $files and
# makes $program an absolute path first.
e2e_enter_files_folder() {
    files=$E2E_WORK/files
    mkdir -p "$files"
    program=$(realpath "$program")
    cd "$files" || e2e_fail "no directory $files"
}

e2e_start_program() {
    local attempt
    for attempt in 1 2 3; do
        # On the X display, whatever platform the caller's environment names.
        QT_QPA_PLATFORM=xcb WAYLAND_DISPLAY='' "$1" "${E2E_PROGRAM_ARGS[@]}" >>"$E2E_WORK/program.out" 2>&1 &
        E2E_PROG_PID=$!
        e2e_started $E2E_PROG_PID
        e2e_wait 30 e2e_window_or_exit
        if e2e_main_window_up; then
            e2e_log "program $(basename "$1") pid $E2E_PROG_PID window $E2E_MAIN_WID"
            return 0
        fi
        # A loaded machine's Xvfb now and then refuses one connection; the
        # program then stops before it has a window. Another start is fair,
        # anything else is the program's fault.
        kill -0 "$E2E_PROG_PID" 2>/dev/null && break
        grep -q 'could not connect to display' "$E2E_WORK/program.out" || break
        e2e_log "the display refused the program (attempt $attempt)"
        e2e_wait 10 xdotool getmouselocation >/dev/null 2>&1
    done
    e2e_fail "the program's window did not appear"
}

# True once the program has a window or has stopped.
e2e_window_or_exit() { e2e_main_window_up || ! kill -0 "$E2E_PROG_PID" 2>/dev/null; }

# e2e_shot <name>: the window's part of the screen, numbered in step order.
e2e_shot() {
    E2E_STEP=$((E2E_STEP + 1))
    local file
    file=$E2E_OUT/$(printf '%s-%02d-%s.png' "$E2E_NAME" "$E2E_STEP" "$1")
    import -window root -crop 760x820+0+0 +repage "$file" 2>/dev/null || true
    e2e_log "screenshot $file"
}

# e2e_crop <client x> <y> <w> <h> <file>
e2e_crop() {
    import -window root -crop "$3x$4+$1+$(($2 + E2E_MENU))" +repage "$5" 2>/dev/null
}

# True when the client region shows more than one colour (a control is drawn).
e2e_region_drawn() {
    local f=$E2E_WORK/region.png
    e2e_crop "$1" "$2" "$3" "$4" "$f" || return 1
    [ "$(convert "$f" -format %k info: 2>/dev/null)" -gt 1 ] 2>/dev/null
}

# True when the client region differs from a file cropped earlier.
e2e_region_differs() {
    local f=$E2E_WORK/region.png
    e2e_crop "$1" "$2" "$3" "$4" "$f" || return 1
    local ae
    ae=$(compare -metric AE "$f" "$5" null: 2>&1) || true
    [ "${ae%% *}" != "0" ]
}

e2e_region_same() { ! e2e_region_differs "$@"; }

# e2e_click <client x> <client y>
e2e_click() {
    xdotool mousemove "$1" $(($2 + E2E_MENU)) click 1
    # Off the window again, so that no control is looked at while hovered.
    xdotool mousemove 900 400
}

e2e_sim_count() { grep -c -- "$1" "$E2E_SIM_LOG" 2>/dev/null || true; }
e2e_sim_has() { grep -q -- "$1" "$E2E_SIM_LOG" 2>/dev/null; }

# Picks the amplifier's port in RzComboBox1 (the list's last entry is chosen
# at start, which need not be ours): open the list, type the name, Enter.
e2e_select_port() {
    local x=$1 y=$2
    e2e_click "$x" "$y"
    sleep 0.8
    xdotool type --delay 40 "$E2E_COM"
    sleep 0.3
    xdotool key Return
    sleep 0.8
}

# About how many ports the program lists (each costs the start-up search 5 s);
# a generous count is harmless, it only lengthens the waits.
e2e_port_estimate() {
    local n=0 d
    for d in /dev/ttyUSB* /dev/ttyACM* /dev/ttyVA* /dev/ttyAMA*; do [ -e "$d" ] && n=$((n + 1)); done
    for d in /sys/class/tty/ttyS*; do
        [ -e "$d/device" ] && [ "$(cat "$d/type" 2>/dev/null || echo 0)" != 0 ] && n=$((n + 1))
    done
    echo $((n + 1))
}

# Control positions in the client area (ui/build_*.cpp, ui/edition_layout.cpp).
# Both editions: GroupBox2 at 7,2 holds RzComboBox1 (66,12 76x21) and Button3
# (10,55 104x28).
E2E_BUTTON3=(69 71)
E2E_BUTTON3_RECT=(17 57 104 28)
E2E_PORT_LIST=(111 24)
e2e_edition_layout() {
    case $1 in
        a)
            # The search result panel RzGroupBox2 (7,448 727x262) with its
            # close button RzButton11 (w-90,h-36 80x28); the temperature
            # RzLabel35 in the editors' temperature box (600,184 + 64,22).
            E2E_PANEL_RECT=(7 448 727 262)
            E2E_PANEL_CLOSE=(684 688)
            # Memo1 at 10,34 in the panel.
            E2E_MEMO1=(117 502)
            E2E_TEMP_RECT=(671 654 54 16)
            # GroupBox3 (7,98) holds three boxes 192 wide at 4+196k,6, each
            # with two buttons at 10,9 and 10,38 (172x26): Button8/9,
            # Button6/7, Button4/5.
            E2E_BUTTON8_RECT=(21 113 172 26)
            E2E_BUTTON6=(303 126)
            E2E_BUTTON7=(303 155)
            E2E_BUTTON4=(499 126)
            E2E_BUTTON5=(499 155)
            ;;
        b)
            # RzGroupBox2 at 7,232 (727x200) closes by its box SpeedButton1
            # (w-22,4 16x14); RzLabel29 in GroupBox3 (611,2) + temperature
            # box (4,180) + (62,6 48x16); the file buttons in a column at
            # 8,10+28k (106x24): Button6 k=2, Button7 3, Button4 4, Button5 5.
            E2E_PANEL_RECT=(7 232 727 200)
            E2E_PANEL_CLOSE=(720 243)
            E2E_MEMO1=(117 286)
            E2E_TEMP_RECT=(677 188 48 16)
            E2E_BUTTON8_RECT=(619 12 106 24)
            E2E_BUTTON6=(672 80)
            E2E_BUTTON7=(672 108)
            E2E_BUTTON4=(672 136)
            E2E_BUTTON5=(672 164)
            ;;
        *) e2e_fail "unknown edition $1" ;;
    esac
}

# Start-up: the program and its start-up search to the end, with the result
# panel shown.
e2e_start_and_search() {
    local prog=$1 ports
    ports=$(e2e_port_estimate)
    e2e_start_program "$prog"
    e2e_shot start
    # The start-up search hides the main groups until it ends.
    e2e_wait $((10 * ports + 60)) e2e_region_drawn "${E2E_BUTTON3_RECT[@]}" ||
        e2e_fail "the start-up search did not end"
    sleep 1
    e2e_shot search-ended
    e2e_sim_has "TX id 1 (wire 00) 52 data    cmd 2B status" ||
        e2e_fail "the start-up search did not reach the amplifier"
    e2e_region_drawn "${E2E_PANEL_RECT[@]}" || e2e_fail "no search result panel"
}

# Closes the search result panel. Leaves the temperature label's look in
# temp0.png.
e2e_close_search_panel() {
    e2e_crop "${E2E_PANEL_RECT[@]}" "$E2E_WORK/panel.png"
    e2e_click "${E2E_PANEL_CLOSE[@]}"
    e2e_wait 10 e2e_region_differs "${E2E_PANEL_RECT[@]}" "$E2E_WORK/panel.png" ||
        e2e_fail "the result panel did not close"
    sleep 0.5
    e2e_shot panel-closed
    e2e_crop "${E2E_TEMP_RECT[@]}" "$E2E_WORK/temp0.png"
}

# Start-up: the program, its start-up search to the end, and its result
# panel closed.
e2e_start_and_close_search() {
    e2e_start_and_search "$1"
    e2e_close_search_panel
}

e2e_handshake_done() {
    e2e_sim_has "RX .*cmd 28 block" && e2e_sim_has "TX .*cmd 28 block" &&
        e2e_sim_has "RX .*cmd 26 names" && e2e_sim_has "TX .*cmd 26 names" &&
        e2e_sim_has "RX .*cmd 21 settings" && e2e_sim_has "TX .*cmd 21 settings"
}

# Status answers after the settings answer: the connection's polling.
e2e_polls_answered() {
    local n
    n=$(sed -n '/TX .*cmd 21 settings/,$p' "$E2E_SIM_LOG" | grep -c "TX .*cmd 2B status" || true)
    [ "$n" -ge "$1" ]
}

# Connects through the window: our port in RzComboBox1, then Button3 twice
# (the first use after start disconnects; the button is locked for 2 s after
# each use). Ends when the amplifier has answered the handshake and polls and
# the temperature label has changed.
e2e_connect() {
    e2e_select_port "${E2E_PORT_LIST[@]}"
    e2e_crop "${E2E_BUTTON3_RECT[@]}" "$E2E_WORK/button3.png"
    e2e_click "${E2E_BUTTON3[@]}"
    e2e_wait 5 e2e_region_differs "${E2E_BUTTON3_RECT[@]}" "$E2E_WORK/button3.png" ||
        e2e_fail "the first click on Button3 changed nothing"
    e2e_shot first-click
    sleep 3
    e2e_click "${E2E_BUTTON3[@]}"
    e2e_wait 20 e2e_handshake_done || e2e_fail "no block, names and settings exchange"
    e2e_wait 20 e2e_polls_answered 3 || e2e_fail "no repeated status polls answered"
    e2e_region_drawn "${E2E_TEMP_RECT[@]}" || e2e_fail "no temperature shown"
    # The start-up search's status answers may have filled the label already.
    if e2e_wait 5 e2e_region_differs "${E2E_TEMP_RECT[@]}" "$E2E_WORK/temp0.png"; then
        e2e_log "the temperature label changed at connect"
    else
        e2e_log "the temperature label shows what it showed after the search"
    fi
    e2e_no_other_window || e2e_fail "a message appeared while connecting"
    sleep 0.5
    e2e_shot connected
}

# Answers the program's file dialog (Qt's own under Xvfb; the name field has
# the focus): the full path into the name field, then Enter. Waits until the
# dialog has gone.
e2e_answer_file_dialog() {
    local path=$1 shot=$2 wid
    e2e_wait 60 e2e_has_other_window || e2e_fail "no file dialog"
    sleep 1
    wid=$(e2e_other_windows | head -n 1)
    e2e_shot "$shot"
    # No window manager: give the dialog the keyboard ourselves.
    xdotool windowfocus --sync "$wid" 2>/dev/null || true
    xdotool key ctrl+a
    xdotool type --delay 20 "$path"
    sleep 0.3
    xdotool windowfocus --sync "$wid" 2>/dev/null || true
    xdotool key Return
    e2e_wait 15 e2e_no_other_window || e2e_fail "the file dialog did not close"
}

# The exchange has ended and polling runs again: at least three status
# answers since the last other frame.
e2e_polling_again() {
    awk '/ (RX|TX) / { if ($0 ~ /cmd 2B status/) { if ($0 ~ / TX /) n++ } else n = 0 }
         END { exit !(n >= 3) }' "$E2E_SIM_LOG"
}

# ---- Reading the amplifiers' state and the program's texts ----

# The amplifiers' state as ampsim keeps it in its dump file (--dump, given by
# e2e_start_sim): e2e_dump <amplifier number> <live | group G | name G | settings>.
e2e_dump() {
    local amp=$1 kind=$2 arg=${3:-}
    [ -s "$E2E_DUMP" ] || return 1
    if [ "$kind" = live ] || [ "$kind" = settings ]; then
        awk -v a="$amp" -v k="$kind" '$1 == "amp" && $2 == a && $5 == k { $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print }' "$E2E_DUMP"
    else
        awk -v a="$amp" -v k="$kind" -v g="$arg" '$1 == "amp" && $2 == a && $5 == k && $6 == g { print $7 }' "$E2E_DUMP"
    fi
}

# The ID an amplifier has now.
e2e_dump_id() { awk -v a="$1" '$1 == "amp" && $2 == a { print $4; exit }' "$E2E_DUMP"; }

# e2e_bytes <hex text> <offset> <count>: bytes offset.. of a block, in hex.
e2e_bytes() { echo "${1:$((2 * $2)):$((2 * $3))}"; }

# e2e_live_bytes <amplifier> <offset> <count>
e2e_live_bytes() { e2e_bytes "$(e2e_dump "$1" live)" "$2" "$3"; }

# True when the live block of the amplifier has these bytes at the offset.
e2e_live_is() {  # e2e_live_is <amplifier> <offset> <hex bytes>
    local want=$3
    [ "$(e2e_live_bytes "$1" "$2" $((${#want} / 2)))" = "$want" ]
}

# e2e_copy_text <client x> <y>: the text of a text control, by a click into it,
# Ctrl+A and Ctrl+C, read back from the clipboard.
e2e_copy_text() {
    xdotool mousemove "$1" $(($2 + E2E_MENU)) click 1
    sleep 0.3
    xdotool key ctrl+a
    xdotool key ctrl+c
    sleep 0.3
    xdotool mousemove 900 400
    # On the X display, whatever platform the caller's environment names.
    QT_QPA_PLATFORM=xcb WAYLAND_DISPLAY='' "$E2E_CLIPBOARD" 2>/dev/null
}

# e2e_shows <client x> <y> <text>: the control shows this text. Copied again
# on each try, so that a busy program that took the keys late still counts;
# the last copy is in E2E_SHOWN.
e2e_shows() {
    E2E_SHOWN=$(e2e_copy_text "$1" "$2") || E2E_SHOWN=""
    [ "$E2E_SHOWN" = "$3" ]
}

# e2e_type_into <client x> <y> <text>: a click into a field and its text
# replaced by typing. The text is selected with End, Shift+Home: some fields
# discard Ctrl+A as a control character.
e2e_type_into() {
    xdotool mousemove "$1" $(($2 + E2E_MENU)) click 1
    sleep 0.3
    xdotool key End shift+Home
    xdotool type --delay 60 "$3"
    sleep 0.2
    xdotool mousemove 900 400
}

# e2e_type_field <client x> <y> <text>: the same, then Enter.
e2e_type_field() {
    e2e_type_into "$@"
    xdotool key Return
    sleep 0.3
}

# e2e_drag <from x> <y> <to x> <y>: press, move in steps, release.
e2e_drag() {
    local x0=$1 y0=$(($2 + E2E_MENU)) x1=$3 y1=$(($4 + E2E_MENU)) i steps=12
    xdotool mousemove "$x0" "$y0"
    sleep 0.2
    xdotool mousedown 1
    sleep 0.2
    for i in $(seq 1 $steps); do
        xdotool mousemove $((x0 + (x1 - x0) * i / steps)) $((y0 + (y1 - y0) * i / steps))
        sleep 0.05
    done
    sleep 0.2
    xdotool mouseup 1
    sleep 0.2
    xdotool mousemove 900 400
}

# e2e_choose_entry <client x> <y> <n>: opens a drop-down list by a click and
# moves n entries down from the chosen one (up for a negative n), then Enter.
e2e_choose_entry() {
    local n=$3 key=Down i
    [ "$n" -lt 0 ] && key=Up && n=$((-n))
    e2e_click "$1" "$2"
    sleep 0.8
    for ((i = 0; i < n; i++)); do
        xdotool key "$key"
        sleep 0.1
    done
    xdotool key Return
    sleep 0.5
}

# e2e_answer_message <shot> [key]: waits for a message box, keeps a
# screenshot of it and answers it with the key (Return: its default
# button). Its text cannot be read back here (a message box copies nothing
# to the clipboard on X11); the screenshot shows it.
e2e_answer_message() {
    local shot=$1 key=${2:-Return} wid
    e2e_wait 30 e2e_has_other_window || e2e_fail "no message box ($shot)"
    sleep 0.5
    e2e_shot "$shot"
    wid=$(e2e_other_windows | head -n 1)
    xdotool windowfocus --sync "$wid" 2>/dev/null || true
    xdotool key "$key"
    e2e_wait 10 e2e_no_other_window || e2e_fail "the message box did not close ($shot)"
}

# e2e_single_file <block hex> <file>: a single-group file holding the
# 320-byte block, as the amplifier's block answer: one line of 664 hex digits
# (header, block, check byte, AA) and CR LF. False when the block is not 640
# hex digits.
e2e_single_file() {
    local block=$1 check i
    [ ${#block} -eq 640 ] || return 1
    check=$((0x00 ^ 0x52 ^ 0x00 ^ 0x28 ^ 0x00 ^ 0x01 ^ 0x40))
    for ((i = 0; i < 640; i += 2)); do check=$((check ^ 16#${block:i:2})); done
    printf 'A5A5A500520028000140%s%02XAA\r\n' "$block" "$check" >"$2"
}

# The hex text of a name as the amplifier stores it: the characters, then
# zero bytes up to 20.
e2e_name_hex() {
    local hex
    hex=$(printf '%s' "$1" | od -An -tx1 | tr -d ' \n' | tr a-f A-F)
    while [ ${#hex} -lt 40 ]; do hex=${hex}00; done
    echo "$hex"
}
