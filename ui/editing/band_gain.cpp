/*
 * Picks which of a band's two stored gains counts from its type, so that reading, writing and the
 * row texts all follow one rule.
 */
#include "band_gain.h"

#include "band_response.h"
#include "field_values.h"

namespace ampdesk {

BandGain activeBandGain(int bandType) {
    // Any value other than Peq, a list position out of range included, counts as a shelf.
    return bandType == static_cast<int>(BandType::Peq) ? BandGain::Peak : BandGain::Shelf;
}

int activeGainIndex(const EqBand& band) {
    return activeBandGain(band.BandType) == BandGain::Peak ? band.PeakGain : band.ShelfGain;
}

void setActiveGainIndex(EqBand& band, int gainIndex) {
    (activeBandGain(band.BandType) == BandGain::Peak ? band.PeakGain : band.ShelfGain) = gainIndex;
}

BandRowTexts bandRowTexts(const EqBand& band) {
    return {frequencyText(band.FreqIndex), qText(band.QIndex), eqGainText(activeGainIndex(band))};
}

BandTypeChange changeBandType(const EqBand& band, int bandType) {
    // Works on a copy; the caller's band keeps its type.
    BandTypeChange change{band, {}};
    change.band.BandType = bandType;
    change.gainText = eqGainText(activeGainIndex(change.band));
    return change;
}

}  // namespace ampdesk
