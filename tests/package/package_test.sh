#!/usr/bin/env bash
# The Debian package as a user gets it: cpack builds it from the build tree,
# dpkg installs it into an empty directory, every dependency it declares must
# be installed here, lintian must report no error, the desktop entries must be
# valid, and each program started from its desktop entry under a private Xvfb
# must show its main window (a screenshot of each is kept). ampsim --help
# runs from the installed copy too.
#
# package_test.sh <build dir> <cpack> <screenshot dir>
# Exit 77 (skipped) without Xvfb, xdotool or ImageMagick's import.
set -euo pipefail

build=$(cd "$1" && pwd)
cpack=$2
shots=$3
# e2e_stop: TERM, then KILL if it lingers.
. "$(dirname "$0")/../e2e/e2e_lib.sh"
e2e_room "$@"

log() { echo "[$(date +%H:%M:%S)] $*"; }
fail() {
  echo "FAIL: $*"
  exit 1
}

for tool in Xvfb xdotool import; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed"
    exit 77
  fi
done
for tool in dpkg dpkg-deb dpkg-query dpkg-shlibdeps lintian desktop-file-validate; do
  command -v "$tool" >/dev/null 2>&1 || fail "$tool is not installed (scripts/install-deps.sh installs it)"
done

work=$(mktemp -d /tmp/ampdesk-package.XXXXXX)
pids=()
cleanup() {
  local rc=$? i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do e2e_stop "${pids[i]}"; done
  rm -rf "$work"
  exit $rc
}
trap cleanup EXIT
trap 'exit 130' INT TERM

mkdir -p "$shots"
rm -f "$shots"/*.png "$shots"/lintian.txt

# --- the package -----------------------------------------------------------
log "cpack"
if ! (cd "$build" && "$cpack" -G DEB -B "$work/out" --config CPackConfig.cmake) >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  fail "cpack did not make the package"
fi
debs=("$work"/out/ampdesk_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  fail "expected one ampdesk_*.deb, found: ${debs[*]}"
fi
deb=${debs[0]}
log "made $(basename "$deb")"
dpkg-deb -I "$deb"

# --- installed into an empty directory ---------------------------------------
# A private dpkg database: nothing of this machine's own is touched, and the
# dependencies are checked against the machine below.
root=$work/root
admin=$root/var/lib/dpkg
mkdir -p "$admin/updates" "$admin/info"
: >"$admin/status"
dpkg --instdir="$root" --admindir="$admin" --force-not-root --force-depends -i "$deb" \
  >"$work/dpkg.log" 2>&1 || {
  cat "$work/dpkg.log"
  fail "dpkg could not install the package into $root"
}
status=$(dpkg-query --admindir="$admin" -W -f='${Status}' ampdesk)
[ "$status" = "install ok installed" ] || fail "ampdesk in the private database: $status"

for f in usr/bin/ampdesk usr/bin/ampdesk-b usr/bin/ampsim usr/bin/ampctl; do
  [ -x "$root/$f" ] || fail "/$f is missing or not executable"
  missing=$(ldd "$root/$f" | grep "not found" || true)
  [ -z "$missing" ] || fail "/$f: libraries not found: $missing"
done
for f in usr/share/doc/ampdesk/copyright usr/share/doc/ampdesk/changelog.gz \
  usr/share/man/man1/ampdesk.1.gz usr/share/man/man1/ampdesk-b.1.gz \
  usr/share/man/man1/ampsim.1.gz usr/share/man/man1/ampctl.1.gz; do
  [ -e "$root/$f" ] || fail "/$f is missing"
done

# --- every declared dependency is installed here -----------------------------
# Depends: a, b (>= 1.2), c | d. A clause holds when one of its alternatives
# is an installed package of a fitting version or is provided by one.
satisfied() {  # satisfied "name (op version)"
  local alt=$1 name op ver inst
  name=$(sed -E 's/[[:space:]]*\(.*//; s/:any$//' <<<"$alt")
  op=$(sed -nE 's/.*\(([<>=]+)[[:space:]]*([^)]*)\).*/\1/p' <<<"$alt")
  ver=$(sed -nE 's/.*\(([<>=]+)[[:space:]]*([^)]*)\).*/\2/p' <<<"$alt")
  if [ "$(dpkg-query -W -f='${db:Status-Abbrev}' "$name" 2>/dev/null | cut -c1-2)" = "ii" ]; then
    [ -z "$op" ] && return 0
    inst=$(dpkg-query -W -f='${Version}' "$name")
    dpkg --compare-versions "$inst" "$op" "$ver" && return 0
    return 1
  fi
  # A virtual package (unversioned) provided by an installed one.
  [ -z "$op" ] && dpkg-query -W -f='${db:Status-Abbrev} ${Provides}\n' 2>/dev/null |
    grep -E '^ii ' | grep -qE "(^ii |, | )$name( \(|,|$)"
}
depends=$(dpkg-deb -f "$deb" Depends)
[ -n "$depends" ] || fail "the package declares no dependencies"
bad=0
IFS=',' read -r -a clauses <<<"$depends"
for clause in "${clauses[@]}"; do
  clause=$(sed -E 's/^[[:space:]]+|[[:space:]]+$//g' <<<"$clause")
  ok=0
  IFS='|' read -r -a alts <<<"$clause"
  for alt in "${alts[@]}"; do
    alt=$(sed -E 's/^[[:space:]]+|[[:space:]]+$//g' <<<"$alt")
    if satisfied "$alt"; then
      ok=1
      break
    fi
  done
  if [ $ok -eq 1 ]; then
    echo "  depends ok:      $clause"
  else
    echo "  depends MISSING: $clause"
    bad=1
  fi
done
[ $bad -eq 0 ] || fail "a declared dependency is not installed on this machine"
for want in fonts-liberation fonts-wqy-microhei libqt6widgets6 libqt6serialport6; do
  grep -qE "(^|, )$want( |,|$)" <<<"$depends" || fail "Depends lacks $want: $depends"
done

# --- lintian -----------------------------------------------------------------
log "lintian"
lintian_rc=0
lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.txt" 2>&1 || lintian_rc=$?
cp "$work/lintian.txt" "$shots/lintian.txt"
echo "--- lintian (${lintian_rc}):"
cat "$work/lintian.txt"
echo "---"
[ $lintian_rc -eq 0 ] || fail "lintian reports an error (or did not run)"
if grep -q '^E: ' "$work/lintian.txt"; then fail "lintian reports an error"; fi

# --- desktop entries and their icons -----------------------------------------
apps=$root/usr/share/applications
entries=("$apps"/*.desktop)
names=$(find "$apps" -mindepth 1 -printf '%f\n' | sort | tr '\n' ' ')
[ "$names" = "ampdesk-b.desktop ampdesk.desktop " ] || fail "desktop entries: $names"
for entry in "${entries[@]}"; do
  desktop-file-validate "$entry" || fail "$(basename "$entry") is not valid"
  icon=$(sed -n 's/^Icon=//p' "$entry")
  for f in scalable/apps/$icon.svg 48x48/apps/$icon.png 256x256/apps/$icon.png; do
    [ -f "$root/usr/share/icons/hicolor/$f" ] || fail "$(basename "$entry"): no icon $f"
  done
done

# --- ampsim from the installed copy --------------------------------------------
"$root/usr/bin/ampsim" --help >"$work/ampsim-help.txt" || fail "ampsim --help failed"
grep -q '^Usage: ampsim --link PATH' "$work/ampsim-help.txt" || fail "ampsim --help: $(head -n 3 "$work/ampsim-help.txt")"

# --- ampctl from the installed copy ---------------------------------------------
"$root/usr/bin/ampctl" --help >"$work/ampctl-help.txt" || fail "ampctl --help failed"
grep -q 'census' "$work/ampctl-help.txt" || fail "ampctl --help: $(head -n 3 "$work/ampctl-help.txt")"
"$root/usr/bin/ampctl" ports >/dev/null || fail "ampctl ports failed"

# --- each program from its desktop entry, on a private display ----------------
Xvfb -displayfd 3 -screen 0 1024x820x24 -nolisten tcp -dpi 96 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start"
DISPLAY=:$(head -n 1 "$work/display")
export DISPLAY
export XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"

for entry in "${entries[@]}"; do
  # The first word of Exec= is the program; a bare name is looked up on the
  # package's own bin directory, as PATH would find it once installed.
  cmd=$(sed -n 's/^Exec=//p' "$entry" | awk '{print $1}')
  case $cmd in
    /*) prog=$root$cmd ;;
    *) prog=$root/usr/bin/$cmd ;;
  esac
  [ -x "$prog" ] || fail "$(basename "$entry"): Exec= $cmd is not in the package"
  name=$(basename "$prog")
  log "start $name from $(basename "$entry")"
  QT_QPA_PLATFORM=xcb HOME=$work "$prog" >"$work/$name.out" 2>&1 &
  pid=$!
  pids+=("$pid")
  wid=""
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    wid=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1 || true)
    [ -n "$wid" ] && break
    sleep 0.2
  done
  if [ -z "$wid" ]; then
    cat "$work/$name.out"
    fail "$name: no visible window"
  fi
  sleep 1.5 # let it paint
  kill -0 "$pid" 2>/dev/null || fail "$name ended: $(cat "$work/$name.out")"
  echo "  window $wid: $(xdotool getwindowname "$wid" 2>/dev/null || true)"
  import -window "$wid" "$shots/$name.png" 2>/dev/null || import -window root "$shots/$name.png" ||
    fail "$name: no screenshot"
  e2e_stop "$pid"
done

log "done; screenshots in $shots"
