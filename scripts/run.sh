#!/usr/bin/env bash
# Installs the dependencies, builds, starts the virtual amplifier on a serial
# port the program lists, and runs a program against it (edition B unless
# "a" is given). Without a display it runs under Xvfb, connects through the
# window's connect button, saves a screenshot of the connected window, prints
# where, and ends. AMPDESK_BUILD_DIR names an existing build to use instead
# of installing and building.
set -euo pipefail
# Root is needed (packages, the virtual amplifier's link in /dev): as root it runs as it
# is; a user with sudo is asked for it.
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "$(basename "$0"): run it as root (sudo is not installed)" >&2; exit 1; }
  exec sudo -- "$0" "$@"
fi
cd "$(dirname "$0")/.."
build=${AMPDESK_BUILD_DIR:-}
if [ -z "$build" ]; then
  scripts/install-deps.sh
  scripts/build.sh
  build=build
fi

edition=${1:-b}
prog=$build/app/ampdesk-b
[ "$edition" = "a" ] && prog=$build/app/ampdesk

pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT

# The virtual amplifier: a pseudo-terminal linked at /dev/ttyVA0, which the
# program lists as COM9. Making the link needs root.
sim=$build/sim/ampsim
if [ -x "$sim" ]; then
  if [ "$(id -u)" -eq 0 ]; then
    "$sim" --link /dev/ttyVA0 --ids 1,2 &
    pids+=($!)
    sleep 1
  else
    echo "Not root: the virtual amplifier is not started (run with sudo to get COM9)." >&2
  fi
fi

if [ -n "${DISPLAY:-}" ]; then
  "$prog"
  exit 0
fi

# No display: a virtual one, a screenshot, and done.
display=:$((90 + RANDOM % 9))
Xvfb "$display" -screen 0 1024x820x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
sleep 1
export DISPLAY=$display
"$prog" &
prog_pid=$!
pids+=($prog_pid)
# The start-up search probes ten IDs on every listed port, 5 s a port.
sleep "${AMPDESK_SEARCH_WAIT:-7}"
wid=""
for _ in $(seq 20); do
  wid=$(xdotool search --onlyvisible --pid "$prog_pid" 2>/dev/null | head -n 1 || true)
  [ -n "$wid" ] && break
  sleep 0.5
done
if [ -n "$wid" ] && command -v xdotool >/dev/null; then
  # Button3 sits at 17,57 in the client area (104 x 28), under the menu bar:
  # its middle is at 69,71 plus the bar's height, about 22.
  click_connect() { xdotool mousemove --window "$wid" 69 93 click 1; }
  click_connect  # the first use after start disconnects
  sleep 2.5      # the button is locked for 2 s after each use
  click_connect  # this one connects: block, names, settings, then polls
  sleep "${AMPDESK_SHOT_DELAY:-4}"
else
  echo "The window was not found; no connect." >&2
fi
mkdir -p "$build/screenshots"
shot="$(cd "$build/screenshots" && pwd)/$(basename "$prog").png"
import -window root "$shot"
echo "Screenshot: $shot"
