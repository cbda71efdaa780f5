/*
 * Turns equaliser and crossover settings into the curves and handle positions of a
 * ResponsePicture. responseOf visits the crossovers of each channel and then the flat list of
 * bands, and passes the matching slot of the picture to placeCrossover or placeBand.
 */
#include "response_picture.h"

#include "crossover_response.h"

namespace ampdesk {

void placeBand(int type, const EqBand& band, BandMarker& marker, CurveRow& curve) {
    // The marker comes first because the curve is computed from it. Its gain is looked up for the
    // type passed in, not for band.BandType.
    marker = PlaceBandMarker(band.FreqIndex, gainIndexFor(band, type));
    ComputeBandCurve(static_cast<BandType>(type), marker, band.QIndex, curve);
}

void placeCrossover(FilterSide side, const CrossoverFilter& filter, CurveRow& curve) {
    if (side == FilterSide::HighPass)
        ComputeHighPassCurve(filter.FreqIndex, filter.Alignment, curve);
    else
        ComputeLowPassCurve(filter.FreqIndex, filter.Alignment, curve);
}

ResponsePicture responseOf(const DeviceState& state) {
    ResponsePicture picture;
    for (int c = 0; c < kChannelCount; ++c) {
        const auto k = static_cast<std::size_t>(c);
        placeCrossover(FilterSide::HighPass, state.hpf(c), picture.curves.HighPassCurve[k]);
        placeCrossover(FilterSide::LowPass, state.lpf(c), picture.curves.LowPassCurve[k]);
    }
    for (int flat = 0; flat < kFlatBandCount; ++flat) {
        const auto k = static_cast<std::size_t>(flat);
        const EqBand& band = state.band(flat);
        placeBand(band.BandType, band, picture.markers[k], picture.curves.BandCurve[k]);
    }
    return picture;
}

}  // namespace ampdesk
