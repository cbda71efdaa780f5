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
# Now and then a program cannot reach the prefix's server as it starts, or
# loses it ("wine client error:...: recvmsg: Connection reset by peer"): that
# is Wine's failure, not the program's, and the program is run once more. Its
# standard error passes through as it comes and is kept to be looked at.
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
for attempt in 1 2; do
    # Standard output as it is; standard error through tee.
    set +e
    { "$wine" "$@" 2>&1 1>&3 3>&- | tee "$errors"; status=${PIPESTATUS[0]}; } 3>&1 1>&2
    set -e
    if [ $status -eq 0 ] || [ $attempt -eq 2 ] || ! grep -q "^wine client error" "$errors"; then
        exit $status
    fi
    echo "wine-run.sh: the program lost Wine's server; it runs once more" >&2
done
