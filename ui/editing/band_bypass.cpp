/*
 * Decides whether a band is bypassed and, if so, puts the bypass gain into a copy of its payload,
 * leaving the stored bytes as they are.
 */
#include "band_bypass.h"

#include "band_gain.h"
#include "device_state.h"

namespace ampdesk {

bool bandBypassApplies(Edition edition, int flatBand, bool rowTicked) {
    const int firstMasterBand = kMasterChannel * kBandsPerChannel;
    return edition == Edition::A && rowTicked && flatBand >= firstMasterBand &&
           flatBand < firstMasterBand + kBandsPerChannel;
}

SectionBytes bandPayloadToSend(Edition edition, int flatBand, bool rowTicked,
                               const SectionBytes& stored) {
    if (!bandBypassApplies(edition, flatBand, rowTicked)) return stored;
    SectionBytes payload = stored;
    // The type byte decides where the gain goes; a type that is not Peak uses the shelf position.
    const std::size_t gainByte = activeBandGain(stored[1]) == BandGain::Peak ? 2 : 4;
    payload[gainByte] = kBypassGainLow;
    payload[gainByte + 1] = kBypassGainHigh;
    return payload;
}

}  // namespace ampdesk
