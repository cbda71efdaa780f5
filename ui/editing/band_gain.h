#pragma once

#include <string>

#include "device_state.h"

// A band keeps two gains: the peaking filter uses PeakGain, the two shelves
// use ShelfGain. The gain field, its spin button, the reset and the graph's
// marker work on the one the band's type uses; the other keeps its value for
// when the type is switched back.
namespace ampdesk {

enum class BandGain { Peak, Shelf };

// bandType is EqBand::BandType, the position in the type list ("PEQ", "LS",
// "HS"; BandType of band_response.h).
BandGain activeBandGain(int bandType);
int activeGainIndex(const EqBand& band);
void setActiveGainIndex(EqBand& band, int gainIndex);

// The texts LoadBandEditors puts into a row; the type list takes BandType.
struct BandRowTexts {
    std::string frequency;
    std::string q;
    std::string gain;  // the active gain
    bool operator==(const BandRowTexts&) const = default;
};
BandRowTexts bandRowTexts(const EqBand& band);

// A new position of the type list: the band with that type, and the text the
// gain field then shows (the gain the new type uses).
struct BandTypeChange {
    EqBand band;
    std::string gainText;
};
BandTypeChange changeBandType(const EqBand& band, int bandType);

}  // namespace ampdesk
