#!/usr/bin/env bash
# ctest's record of its last run in a build folder, kept under a stage's name:
# the next run in the same folder writes over Testing/Temporary/LastTest*.log,
# and scripts/test.sh reads every stage's failures at the end.
#   keep-ctest-record.sh <build dir> <stage>
t=$1/Testing/Temporary
rm -f "$t/Stage-$2.log" "$t/Stage-$2-failed.log"
[ -f "$t/LastTest.log" ] && cp "$t/LastTest.log" "$t/Stage-$2.log"
[ -f "$t/LastTestsFailed.log" ] && cp "$t/LastTestsFailed.log" "$t/Stage-$2-failed.log"
rm -f "$t/LastTestsFailed.log"
exit 0
