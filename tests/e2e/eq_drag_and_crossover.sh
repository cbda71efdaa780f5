#!/usr/bin/env bash
# End to end: connected, the user drags band 1's handle on the EQ graph and
# types a low-pass frequency into its field; the amplifier's block in use
# must then differ from before in exactly those two sections, with the
# values the drop point and the typed text stand for. Edition A edits the
# master section in its fixed editors area, edition B output 1 through the
# EQ frame that its EQ button opens.
# Usage: eq_drag_and_crossover.sh <a|b> <program> <ampsim> <screenshot dir>
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2e_lib.sh"
e2e_room "$@"

e2e_begin eq-drag-and-crossover "$@"

# Image5 (the graph) in the client area, the low-pass field RzEdit206, and
# the block offsets of the edited section's band 1 and crossover.
case $edition in
    a)
        # RzGroupBox8 7,184 + Image5 3,3; RzGroupBox12 7,448 + crossover box
        # 444,2 + RzEdit206 40,71 (64x22). Master: band 1 section 29,
        # crossover section 28.
        graph=(10 187)
        lowpass=(523 532)
        band_offset=232
        crossover_offset=224
        ;;
    b)
        # RzGroupBox8 7,232 + Image5 3,191; + RzGroupBox12 3,3 + crossover
        # box 430,8 + RzEdit206 40,91. Output 1 (EQ button RzButton41 in
        # GroupBox1 7,98 at 196,42 76x24): band 1 section 3, crossover 1.
        graph=(10 423)
        lowpass=(512 345)
        eq_button=(241 152)
        band_offset=24
        crossover_offset=8
        ;;
esac

e2e_start_xvfb
e2e_pick_link 0 1
e2e_start_sim "$ampsim" --ids 1
e2e_start_and_close_search "$program"
e2e_connect

if [ "$edition" = b ]; then
    e2e_crop "${graph[@]}" 720 249 "$E2E_WORK/graph.png"
    e2e_click "${eq_button[@]}"
    e2e_wait 10 e2e_region_differs "${graph[@]}" 720 249 "$E2E_WORK/graph.png" ||
        e2e_fail "the EQ button did not open the EQ frame"
    sleep 0.5
    e2e_shot eq-frame-open
fi

before=$(e2e_dump 1 live)
[ ${#before} -eq 640 ] || e2e_fail "no block in ampsim's dump"
# Factory values: band 1 at index 0, PEQ, both gains 0 dB, Q 1.0; both
# crossover filters off.
[ "$(e2e_bytes "$before" $band_offset 8)" = 0000780078000400 ] || e2e_fail "band 1 is not flat at start"
[ "$(e2e_bytes "$before" $crossover_offset 8)" = 00000000F3000000 ] ||
    e2e_fail "the crossover is not off at start"

# Band 1's handle sits at 101,86 of the graph (20 Hz, 0 dB). Dropped at
# 430,64: column 430 is 999.6 Hz (nearest table entry 1000 Hz, index 136 =
# 88), row 64 is +5.0 dB (gain index 145 = 91 00).
e2e_crop "${graph[@]}" 720 249 "$E2E_WORK/graph.png"
e2e_drag $((graph[0] + 101)) $((graph[1] + 86)) $((graph[0] + 430)) $((graph[1] + 64))
e2e_region_differs "${graph[@]}" 720 249 "$E2E_WORK/graph.png" || e2e_fail "the graph did not change"
band_expected=8800910078000400
e2e_wait 20 e2e_live_is 1 $band_offset $band_expected ||
    e2e_fail "band 1 in the amplifier: $(e2e_live_bytes 1 $band_offset 8), not $band_expected"
e2e_shot band-dragged

# 2500 Hz typed: the nearest table entry is 2520 Hz, index 168 = A8, in byte
# 4 of the crossover section; the high-pass bytes stay.
e2e_type_field "${lowpass[@]}" 2500
crossover_expected=00000000A8000000
e2e_wait 20 e2e_live_is 1 $crossover_offset $crossover_expected ||
    e2e_fail "the crossover in the amplifier: $(e2e_live_bytes 1 $crossover_offset 8), not $crossover_expected"
e2e_wait 20 e2e_shows "${lowpass[@]}" 2520 ||
    e2e_fail "the low-pass field shows '$E2E_SHOWN', not the table frequency 2520"
e2e_shot lowpass-typed

# Nothing else in the block changed.
expected=$before
expected=${expected:0:$((2 * band_offset))}$band_expected${expected:$((2 * band_offset + 16))}
expected=${expected:0:$((2 * crossover_offset))}$crossover_expected${expected:$((2 * crossover_offset + 16))}
[ "$(e2e_dump 1 live)" = "$expected" ] || e2e_fail "other bytes of the block changed"
e2e_log "PASS"
