/*
 * Gives new channels their starting band frequencies, maps flat band and channel numbers to the
 * master or an output, and picks which of a band's two gains is in force. The gain helpers all
 * decide through activeBandGain(), so reading and writing agree on the field.
 */
#include "device_state.h"

#include "band_response.h"

namespace ampdesk {

namespace {
void setDefaultBands(std::array<EqBand, kBandsPerChannel>& bands) {
    // Only the frequency differs by band; the other fields keep their member defaults.
    for (int j = 0; j < kBandsPerChannel; ++j) bands[j].FreqIndex = kDefaultBandFreqIndex[j];
}
}  // namespace

OutputChannel::OutputChannel() {
    setDefaultBands(Bands);
}

MasterSection::MasterSection() {
    setDefaultBands(Bands);
}

EqBand& DeviceState::band(int flatBand) {
    // Flat band 20 gives channel 3, band 2, the master's third band. From 24 up the channel is
    // past the outputs, and at() throws.
    const int channel = flatBand / kBandsPerChannel;
    const int j = flatBand % kBandsPerChannel;
    return channel == kMasterChannel ? Master.Bands.at(j) : Outputs.at(channel).Bands.at(j);
}

const EqBand& DeviceState::band(int flatBand) const {
    return const_cast<DeviceState*>(this)->band(flatBand);
}

CrossoverFilter& DeviceState::hpf(int channel) {
    return channel == kMasterChannel ? Master.Hpf : Outputs.at(channel).Hpf;
}

const CrossoverFilter& DeviceState::hpf(int channel) const {
    return const_cast<DeviceState*>(this)->hpf(channel);
}

CrossoverFilter& DeviceState::lpf(int channel) {
    return channel == kMasterChannel ? Master.Lpf : Outputs.at(channel).Lpf;
}

const CrossoverFilter& DeviceState::lpf(int channel) const {
    return const_cast<DeviceState*>(this)->lpf(channel);
}

BandGain activeBandGain(int bandType) {
    // Any type other than Peq, even an unknown one, counts as a shelf.
    return bandType == static_cast<int>(BandType::Peq) ? BandGain::Peak : BandGain::Shelf;
}

int gainIndexFor(const EqBand& band, int bandType) {
    return activeBandGain(bandType) == BandGain::Peak ? band.PeakGain : band.ShelfGain;
}

int activeGainIndex(const EqBand& band) {
    return gainIndexFor(band, band.BandType);
}

// The band's type decides the target, so when both change, set BandType first.
void setActiveGainIndex(EqBand& band, int gainIndex) {
    (activeBandGain(band.BandType) == BandGain::Peak ? band.PeakGain : band.ShelfGain) = gainIndex;
}

}  // namespace ampdesk
