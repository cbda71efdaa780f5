#!/usr/bin/env bash
# A room of its own for one end-to-end journey, so that journeys can run side
# by side without seeing each other:
#   - its own mount namespace, in which /dev holds only the devices every
#     program needs (null, zero, full, random, urandom, tty, a pseudo-terminal
#     instance of its own, shm) beside the journey's own amplifier links, so
#     that a program's port search finds only the journey's amplifiers; /tmp
#     and the port lock folder (/run/lock) are empty and its own;
#   - its own network namespace with only its loopback, so that ports such as
#     ampsim's or ser2net's may be the same in every room;
#   - its own process namespace: whatever the journey leaves running ends
#     with it;
#   - its own HOME and XDG folders (the programs' settings start empty).
# The journey starts its own Xvfb display, as it always has; in the room the
# display's sockets are the room's too.
#
#   room.sh --check          exit 0 when rooms can be made here; otherwise
#                            print why (one line) and exit 1
#   room.sh COMMAND [ARG...] run the command in a room, with its status;
#                            where no room can be made, run it as it is,
#                            after one line saying why
#
# Made with util-linux's unshare and iproute2's ip; needs root.
set -uo pipefail

room_why_not() {
    if [ "$(id -u)" -ne 0 ]; then
        echo "not root"
        return
    fi
    local tool
    for tool in unshare ip mount; do
        command -v "$tool" >/dev/null 2>&1 || {
            echo "$tool is not installed"
            return
        }
    done
    local err
    if ! err=$(unshare --mount --net --pid --fork --propagation private -- \
        bash -c 'ip link set lo up && mount -t tmpfs room-check /mnt && mkdir /mnt/pts &&
                 mount -t devpts -o newinstance,ptmxmode=0666 devpts /mnt/pts' 2>&1); then
        echo "no namespaces here (unshare: ${err//$'\n'/ })"
    fi
}

# The inside of the room, run as its first process.
room_inside() {
    set -e
    ip link set lo up
    # A second loopback address: name lookups with AI_ADDRCONFIG (ser2net's)
    # find no IPv4 address where the loopback's own is the only one.
    ip addr add 127.0.0.2/8 dev lo
    # /tmp first: the new /dev is laid out in it, then moved over /dev.
    mount -t tmpfs -o mode=1777 room-tmp /tmp
    local dev=/tmp/.room-dev node
    mkdir "$dev"
    mount -t tmpfs -o mode=755,size=4m room-dev "$dev"
    for node in null zero full random urandom tty; do
        touch "$dev/$node"
        mount --bind "/dev/$node" "$dev/$node"
    done
    mkdir "$dev/pts" "$dev/shm"
    mount -t devpts -o newinstance,ptmxmode=0666,mode=0620,gid=5 room-pts "$dev/pts"
    ln -s pts/ptmx "$dev/ptmx"
    mount -t tmpfs -o mode=1777 room-shm "$dev/shm"
    ln -s /proc/self/fd "$dev/fd"
    ln -s /proc/self/fd/0 "$dev/stdin"
    ln -s /proc/self/fd/1 "$dev/stdout"
    ln -s /proc/self/fd/2 "$dev/stderr"
    mount --move "$dev" /dev
    rmdir "$dev"
    # Serial port locks are named after the device: each room has its own.
    mount -t tmpfs -o mode=1777 room-lock /run/lock
    export HOME=/tmp/home
    export XDG_CONFIG_HOME=$HOME/.config XDG_STATE_HOME=$HOME/.local/state
    export XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
    export XDG_RUNTIME_DIR=/tmp/runtime
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_STATE_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    unset DISPLAY WAYLAND_DISPLAY XAUTHORITY
    export AMPDESK_ROOM=1
    set +e
    # A child, not exec: when it ends, this first process ends, and with it
    # everything still running in the room.
    "$@"
    exit $?
}

case "${1:-}" in
    --check)
        why=$(room_why_not)
        [ -z "$why" ] && exit 0
        echo "$why"
        exit 1
        ;;
    --inside)
        shift
        room_inside "$@"
        ;;
    "")
        echo "usage: room.sh --check | COMMAND [ARG...]" >&2
        exit 2
        ;;
esac

why=$(room_why_not)
if [ -n "$why" ]; then
    export AMPDESK_ROOM=none
    echo "room: none can be made here ($why); the journey runs as it is, and the journeys one at a time"
    exec "$@"
fi
# --kill-child: should unshare itself be killed (a test's time-out), the
# room's first process is killed too, and with it the whole room.
exec unshare --mount --net --pid --fork --mount-proc --propagation private --kill-child -- \
    bash "${BASH_SOURCE[0]}" --inside "$@"
