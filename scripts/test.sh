#!/usr/bin/env bash
# Installs the dependencies, builds everything and runs every test. ampctl
# for Windows is cross-built (build-windows/) and tested under Wine. Then the
# same sources are built again with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-sanitize/) and the suite runs there too;
# any report fails the run. The real-time tests (end-to-end journeys and the
# package test) run once, against the ordinary build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
# ampctl for Windows is cross-built beside the ordinary suite, whose
# real-time journeys mostly wait, at the lowest priority so that they keep
# their pace; its tests run under Wine after the suite.
windows_log=build/build-windows.log
nice -n 19 scripts/test-windows.sh --build-only >"$windows_log" 2>&1 &
windows=$!
trap 'kill $windows 2>/dev/null || true' EXIT
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 300 -j2)

echo "== ampctl for Windows: the cross build, and its tests under Wine"
windows_rc=0
wait $windows || windows_rc=$?
trap - EXIT
cat "$windows_log"
if [ $windows_rc -ne 0 ]; then
  echo "the Windows build failed (status $windows_rc)"
  exit 1
fi
scripts/test-windows.sh --test-only

echo "== the suite under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAMPDESK_SANITIZE=ON \
  -DAMPDESK_BUILD_BENCH=OFF >/dev/null
cmake --build build-sanitize
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:strict_string_checks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
(cd build-sanitize &&
  QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 600 -j2 -LE 'e2e|package')

