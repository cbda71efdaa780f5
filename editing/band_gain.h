#pragma once

#include <string>

#include "device_state.h"

// The texts and type changes of the band table; which of a band's two gains
// is active is EqBand's own rule (device_state.h).
namespace ampdesk {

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
