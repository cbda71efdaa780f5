#!/usr/bin/env bash
# Installs the dependencies, builds everything and runs every test. Then the
# same sources are built again with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-sanitize/) and the suite runs there too;
# any report fails the run. The real-time tests (end-to-end journeys and the
# package test) run once, against the ordinary build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 300 -j2)

echo "== the suite under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAMPDESK_SANITIZE=ON \
  -DAMPDESK_BUILD_BENCH=OFF >/dev/null
cmake --build build-sanitize
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:strict_string_checks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
(cd build-sanitize &&
  QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 600 -j2 -LE 'e2e|package')
