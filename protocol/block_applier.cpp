/*
 * Takes the block text in RxHexBuffer through one fixed sequence: decode into the state, redraw
 * the views from that state, then discard the queue and the buffer. Both entry points share it and
 * differ in the polarity caption and in whether the link is suspended meanwhile.
 */
#include "block_applier.h"

#include "block_codec.h"
#include "level_scales.h"
#include "protocol_texts.h"
#include "send_scheduler.h"

namespace ampdesk {

BlockApplier::BlockApplier(ProtocolContext& context, SendScheduler& sender)
    : m_ctx(context), m_sender(sender) {}

void BlockApplier::ApplyLiveBlock() {
    decodeAndRefresh(Origin::Live);
}

void BlockApplier::ApplyBlockText() {
    auto& link = m_ctx.link;
    // Put back afterwards instead of simply cleared, so a suspension already in force survives
    // this call.
    const bool wasSuspended = link.suspended();
    link.setSuspended(true);
    decodeAndRefresh(Origin::Text);
    link.setSuspended(wasSuspended);
}

void BlockApplier::decodeAndRefresh(Origin origin) {
    auto& state = m_ctx.state;
    m_ctx.events.applyingBlock();
    BlockCodec::DecodeBlockText(m_ctx.link.RxHexBuffer, state);
    const int volume = state.Master.Volume;
    // Edition A's position runs against the volume: with a maximum of 301, volume 1 sits at
    // position 300. The text shows the volume itself in both editions.
    const int position = m_ctx.edition == Edition::A ? kVolumeCodeMax - volume : volume;
    m_ctx.view.setMasterVolume(position, VolumeText(volume));
    refreshViews(origin);
    m_ctx.events.blockApplied();
    // Comes after the refresh and blockApplied, so sends queued by either are dropped too. The
    // buffer is emptied last because the decode reads straight from it.
    m_sender.ClearQueue();
    m_ctx.link.RxHexBuffer.clear();
}

void BlockApplier::refreshViews(Origin origin) {
    const auto& state = m_ctx.state;
    auto& view = m_ctx.view;
    for (int k = 0; k < 3; ++k) view.setOutputInverted(k, state.Outputs[k].Polarity != 0);
    for (int k = 0; k < 3; ++k) view.setOutputMuted(k, state.Outputs[k].On == 0);
    const auto& m = state.Master;
    // Values other than 0 and 1 leave these displays as they were.
    if (m.BassCompensation == 0 || m.BassCompensation == 1)
        view.setBassCompensation(m.BassCompensation == 1);
    if (m.Bridge == 1 || m.Bridge == 0) view.showBridgeMode(m.Bridge == 1);
    ProtocolText caption;
    if (origin == Origin::Live)
        caption = m.Polarity ? ProtocolText::MasterPolarityMinus : ProtocolText::MasterPolarityPlus;
    else
        caption = m.Polarity ? ProtocolText::MasterPolarityMinusFile
                             : ProtocolText::MasterPolarityPlusFile;
    view.setMasterPolarityCaption(protocolText(caption, m_ctx.edition));
    // Section order: each channel's crossover, then its six bands.
    for (int c = 0; c < kChannelCount; ++c) {
        view.recomputeCrossoverCurve(c, FilterSide::HighPass, state.hpf(c));
        view.recomputeCrossoverCurve(c, FilterSide::LowPass, state.lpf(c));
        for (int j = 0; j < kBandsPerChannel; ++j) {
            // Bands are numbered through all channels: channel 2, band 3 is 6 * 2 + 3 = 15.
            const int flat = kBandsPerChannel * c + j;
            view.recomputeBandCurve(flat, state.band(flat));
        }
    }
}

}  // namespace ampdesk
