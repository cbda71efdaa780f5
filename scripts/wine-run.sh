#!/usr/bin/env bash
# Runs a Windows program under Wine in a prefix of the build's own, made on
# first use, so that no prefix in the user's home is touched:
#   wine-run.sh <prefix folder> <program.exe> [arguments...]
# The cross build's tests run through it (CMAKE_CROSSCOMPILING_EMULATOR).
set -euo pipefail
prefix=$1
shift
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='
wine=$(command -v wine || command -v wine64) || { echo "wine is not installed" >&2; exit 77; }
mkdir -p "$(dirname "$prefix")"
(
    flock 9
    if [ ! -f "$prefix/system.reg" ]; then
        "$wine" wineboot --init >/dev/null 2>&1
        wineserver -w
    fi
) 9>"$prefix.lock"
exec "$wine" "$@"
