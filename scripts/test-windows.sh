#!/usr/bin/env bash
# ampctl for Windows: the Qt-free core, its tests and ampctl.exe cross-built
# into build-windows/ with mingw-w64, then every test labelled `windows` run
# under Wine in a prefix inside that folder: the test programs, the zip, and
# the journey of the zip's ampctl.exe against ampsim and the Linux ampctl of
# build/ (built first by scripts/build.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DAMPDESK_HOST_BUILD="$PWD/build" >/dev/null
cmake --build build-windows
(cd build-windows && ctest --output-on-failure -L windows -j2)
