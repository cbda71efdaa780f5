#!/usr/bin/env bash
# Installs the dependencies, builds everything and runs every test. The
# ordinary build's suite runs in front: its test programs and the package
# test first, then the end-to-end journeys several at a time, each in a room
# of its own (tests/e2e/room.sh). Beside the suite, at the lowest priority,
# two chains run at the same time: ampctl for Windows is cross-built
# (build-windows/) and tested under Wine, and the same sources are built again
# with AddressSanitizer and UndefinedBehaviorSanitizer (build-sanitize/) and
# the suite runs there too, less the real-time tests; any report fails the
# run.
set -euo pipefail
# Root is needed (packages, the journeys' amplifier links and rooms): as root it runs as it
# is; a user with sudo is asked for it.
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "$(basename "$0"): run it as root (sudo is not installed)" >&2; exit 1; }
  exec sudo -- "$0" "$@"
fi
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh

# Beside the suite, at the lowest priority, two chains at once (each fills
# the other's waits: Wine's starts, the Windows journey's line):
windows_stage() {
  echo "== ampctl for Windows: the cross build, and its tests under Wine"
  nice -n 19 scripts/test-windows.sh --build-only || {
    echo "the Windows build failed"
    return 1
  }
  scripts/test-windows.sh --test-only
}
sanitizer_stage() {
  echo "== the suite under AddressSanitizer and UndefinedBehaviorSanitizer"
  # -O1 as the sanitizers advise, and line tables only (-g1), enough for
  # their stack traces: the build takes about two thirds of the time.
  cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAMPDESK_SANITIZE=ON \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DAMPDESK_BUILD_BENCH=OFF >/dev/null
  nice -n 19 cmake --build build-sanitize || return 1
  export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:strict_string_checks=1
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
  local rc=0
  (cd build-sanitize &&
    QT_QPA_PLATFORM=offscreen nice -n 19 ctest --output-on-failure --timeout 600 -j2 -LE 'e2e|package') || rc=$?
  scripts/keep-ctest-record.sh build-sanitize programs
  return $rc
}
beside_log=build/beside-the-suite.log
beside() {
  windows_stage >build/beside-windows.log 2>&1 &
  local windows=$!
  sanitizer_stage >build/beside-sanitizer.log 2>&1 &
  local sanitizer=$! rc=0
  wait $windows || rc=1
  wait $sanitizer || rc=1
  cat build/beside-windows.log build/beside-sanitizer.log >"$beside_log"
  return $rc
}
# Everything started from here, children first.
stop_tree() {
  local child
  for child in $(pgrep -P "$1"); do stop_tree "$child"; done
  kill "$1" 2>/dev/null || true
}
beside &
beside_pid=$!
trap 'stop_tree $beside_pid' EXIT

suite_rc=0
echo "== the suite on the ordinary build: the test programs and the package test"
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 300 -j2 -LE e2e) ||
  suite_rc=$?
scripts/keep-ctest-record.sh build programs
# The journeys wait on a 9600-baud line most of the time: each in a room of
# its own (tests/e2e/room.sh), several run side by side; where no room can be
# made, they run one at a time (the configure step said why).
journeys_at_once=${AMPDESK_JOURNEYS_AT_ONCE:-4}
echo "== the suite on the ordinary build: the journeys, $journeys_at_once at once"
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 600 -j"$journeys_at_once" -L e2e) ||
  suite_rc=$?
scripts/keep-ctest-record.sh build journeys

echo "== beside the suite (the Windows build and tests, the sanitizer build and suite): waiting"
beside_rc=0
wait $beside_pid || beside_rc=$?
trap - EXIT
cat "$beside_log"
if [ $suite_rc -ne 0 ] || [ $beside_rc -ne 0 ]; then
  # Only the end of a long log may be read: each failed test's telling lines
  # (its FAIL, failure, error or sanitizer reports) come again here, last.
  for record in build:programs build:journeys build-windows:programs build-windows:journey build-sanitize:programs; do
    dir=${record%%:*}
    log=$dir/Testing/Temporary/Stage-${record#*:}.log
    failed=$dir/Testing/Temporary/Stage-${record#*:}-failed.log
    [ -s "$failed" ] || continue
    while IFS=: read -r _ name; do
      echo "== $dir, $name:"
      awk -v name="$name" '
        /^[0-9]+\/[0-9]+ Testing: / { mine = substr($0, index($0, "Testing: ") + 9) == name; next }
        mine && /^Output:/ { on = 1; getline; next }
        on && /^<end of output>/ { exit }
        on { print }' "$log" |
        grep -E -m 6 'FAIL|Failure|rror|Sanitizer|Timeout' || echo "(no telling line: $log)"
    done <"$failed"
  done
  echo "failed: the ordinary suite (status $suite_rc), beside it (status $beside_rc)"
  exit 1
fi
