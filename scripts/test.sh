#!/usr/bin/env bash
# Installs the dependencies, builds everything and runs every test. The
# ordinary build's suite runs in front; its window journeys run one at a time
# in real time and mostly wait, so beside them, in turn: ampctl for Windows
# is cross-built (build-windows/) and tested under Wine, and the same sources
# are built again with AddressSanitizer and UndefinedBehaviorSanitizer
# (build-sanitize/) and the suite runs there too, less the real-time tests;
# any report fails the run. The builds run at the lowest priority, so that
# the journeys keep their pace.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh

beside_log=build/beside-the-suite.log
beside() {
  echo "== ampctl for Windows: the cross build, and its tests under Wine"
  nice -n 19 scripts/test-windows.sh --build-only || {
    echo "the Windows build failed"
    return 1
  }
  scripts/test-windows.sh --test-only || return 1

  echo "== the suite under AddressSanitizer and UndefinedBehaviorSanitizer"
  # -O1 as the sanitizers advise, and line tables only (-g1), enough for
  # their stack traces: the build takes about two thirds of the time.
  cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAMPDESK_SANITIZE=ON \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DAMPDESK_BUILD_BENCH=OFF >/dev/null
  nice -n 19 cmake --build build-sanitize || return 1
  export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:strict_string_checks=1
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
  (cd build-sanitize &&
    QT_QPA_PLATFORM=offscreen nice -n 19 ctest --output-on-failure --timeout 600 -j2 -LE 'e2e|package')
}
beside >"$beside_log" 2>&1 &
beside_pid=$!
trap 'pkill -P $beside_pid 2>/dev/null; kill $beside_pid 2>/dev/null || true' EXIT

echo "== the suite on the ordinary build"
suite_rc=0
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 300 -j2) || suite_rc=$?

echo "== beside the suite (the Windows build and tests, the sanitizer build and suite): waiting"
beside_rc=0
wait $beside_pid || beside_rc=$?
trap - EXIT
cat "$beside_log"
if [ $suite_rc -ne 0 ] || [ $beside_rc -ne 0 ]; then
  # Only the end of a long log may be read: each failed test's telling lines
  # (its FAIL, failure, error or sanitizer reports) come again here, last.
  for dir in build build-windows build-sanitize; do
    failed=$dir/Testing/Temporary/LastTestsFailed.log
    [ -s "$failed" ] || continue
    while IFS=: read -r _ name; do
      echo "== $dir, $name:"
      awk -v name="$name" '
        /^[0-9]+\/[0-9]+ Testing: / { mine = substr($0, index($0, "Testing: ") + 9) == name; next }
        mine && /^Output:/ { on = 1; getline; next }
        on && /^<end of output>/ { exit }
        on { print }' "$dir/Testing/Temporary/LastTest.log" |
        grep -E -m 6 'FAIL|Failure|rror|Sanitizer|Timeout' || echo "(no telling line: $dir/Testing/Temporary/LastTest.log)"
    done <"$failed"
  done
  echo "failed: the ordinary suite (status $suite_rc), beside it (status $beside_rc)"
  exit 1
fi
