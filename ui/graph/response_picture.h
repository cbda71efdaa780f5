#pragma once

#include <array>

#include "band_response.h"
#include "device_state.h"
#include "device_state_view.h"
#include "response_curve.h"

namespace ampdesk {

// What the response graph is drawn from: the curves of every section and the
// band handles, kept apart from any window so that a picture of a block can
// be made without one.
struct ResponsePicture {
    ResponseCurves curves;
    std::array<BandMarker, kFlatBandCount> markers{};
};

// Puts a band's handle on its table values and computes its curve with the
// shape of type (0 PEQ, 1 LS, 2 HS), which need not be the band's own.
void placeBand(int type, const EqBand& band, BandMarker& marker, CurveRow& curve);
// Computes a crossover curve from its filter.
void placeCrossover(FilterSide side, const CrossoverFilter& filter, CurveRow& curve);

// The picture of a whole block as the window holds it once the block has
// been applied: every crossover and every band at its own type.
ResponsePicture responseOf(const DeviceState& state);

}  // namespace ampdesk
