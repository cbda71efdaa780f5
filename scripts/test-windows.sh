#!/usr/bin/env bash
# ampctl for Windows: the Qt-free core, its tests and ampctl.exe cross-built
# into build-windows/ with mingw-w64, then every test labelled `windows` run
# under Wine in a prefix inside that folder: the test programs, the zip, and
# the journey of the zip's ampctl.exe against ampsim and the Linux ampctl of
# build/ (scripts/build.sh first).
#   test-windows.sh [--build-only | --test-only]
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" != --test-only ]; then
  cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DAMPDESK_HOST_BUILD="$PWD/build" >/dev/null
  # No warnings: the log is read for them.
  cmake --build build-windows 2>&1 | tee build-windows/build.log
  if grep -q "warning:" build-windows/build.log; then
    echo "the Windows build gave warnings (build-windows/build.log)"
    exit 1
  fi
fi
if [ "${1:-}" != --build-only ]; then
  # The journey runs in real time: after the test programs, not beside them.
  rc=0
  (cd build-windows && ctest --output-on-failure -L windows -LE e2e -j2) || rc=$?
  scripts/keep-ctest-record.sh build-windows programs
  if [ $rc -eq 0 ]; then
    (cd build-windows && ctest --output-on-failure -L windows -L e2e) || rc=$?
    scripts/keep-ctest-record.sh build-windows journey
  fi
  exit $rc
fi
