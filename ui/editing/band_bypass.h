#pragma once

#include "block_codec.h"
#include "edition.h"

// Edition A's bypass box of a band-table row silences the master band of that
// row on the amplifier without touching the stored band: while the box is
// ticked the band's section write carries 0 dB in the gain the type uses.
namespace ampdesk {

// EqGainTable index 120 (0 dB), written low byte first: 78 00.
inline constexpr std::uint8_t kBypassGainLow = 0x78;
inline constexpr std::uint8_t kBypassGainHigh = 0x00;

// True for a master band (flat band 18..23) of edition A whose row box is
// ticked. Output bands and edition B always send what is stored.
bool bandBypassApplies(Edition edition, int flatBand, bool rowTicked);

// The 8 payload bytes to send for a band, given the bytes encoded from the
// stored band (FreqIndex, BandType, PeakGain lo/hi, ShelfGain lo/hi, QIndex,
// 0): when bypassed, bytes 2-3 (type PEQ) or 4-5 (shelves) become 78 00; the
// other gain, frequency, type and Q stay as stored.
SectionBytes bandPayloadToSend(Edition edition, int flatBand, bool rowTicked,
                               const SectionBytes& stored);

}  // namespace ampdesk
