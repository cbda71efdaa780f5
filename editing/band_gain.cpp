/*
 * Builds the texts of a band's row, and applies a type change to a copy of the band, which the
 * caller has to store.
 */
#include "band_gain.h"

#include "field_values.h"

namespace ampdesk {

BandRowTexts bandRowTexts(const EqBand& band) {
    return {frequencyText(band.FreqIndex), qText(band.QIndex), eqGainText(activeGainIndex(band))};
}

BandTypeChange changeBandType(const EqBand& band, int bandType) {
    BandTypeChange change{band, {}};
    change.band.BandType = bandType;
    change.gainText = eqGainText(activeGainIndex(change.band));
    return change;
}

}  // namespace ampdesk
