/*
 * Translates between DeviceState and the amplifier's parameter block, which is laid out in
 * sections of eight bytes and written as hex text. Decoding reads the whole block through
 * PayloadReader and then clamps the values that serve as scale indexes or gain codes. Encoding
 * goes the other way one section at a time, so a single edit can be sent alone. Both directions
 * rely on the same section numbers and byte offsets, so a change to one must be made in the other.
 */
#include "block_codec.h"

#include <algorithm>

#include "band_response.h"
#include "crossover_response.h"
#include "eq_scales.h"
#include "hex_text.h"
#include "level_scales.h"

namespace ampdesk {

namespace {

// An output's sections are main, crossover, limiter and six bands. Three outputs fill 0 to 26, so
// the master starts at 27.
constexpr int kOutputSections = 9;
constexpr int kMasterMainSection = 27;
constexpr int kMasterCrossoverSection = 28;
constexpr int kMasterFirstBandSection = 29;

// Reads the payload of a BlockText by section and byte.
class PayloadReader {
public:
    explicit PayloadReader(std::string_view text) : m_text(text) {}

    int byte(int section, int offset) const {
        // Each byte takes two hex digits: section 1, offset 4 is byte 12, which starts 24
        // characters into the payload. The caller must have checked the length, as substr throws
        // when pos lies past the end.
        const std::size_t pos = BlockCodec::kPayloadTextOffset + 2 * (8 * section + offset);
        auto value = hexByte(m_text.substr(pos, 2));
        // A pair that is not hex reads as 0 and does not stop the decode.
        return value ? *value : 0;
    }
    int word(int section, int offset) const {
        // Low byte first: 2D 01 gives 1 * 256 + 45 = 301.
        return byte(section, offset + 1) * 256 + byte(section, offset);
    }

private:
    std::string_view m_text;
};

void decodeBand(const PayloadReader& in, int s, EqBand& band) {
    band.FreqIndex = in.byte(s, 0);
    band.BandType = in.byte(s, 1);
    // Both gains are kept whatever the band type, so changing the type later finds the other gain
    // intact.
    band.PeakGain = in.word(s, BlockCodec::kBandPeakGainAt);
    band.ShelfGain = in.word(s, BlockCodec::kBandShelfGainAt);
    band.QIndex = in.byte(s, 6);
}

void decodeCrossover(const PayloadReader& in, int s, CrossoverFilter& hpf, CrossoverFilter& lpf) {
    hpf.FreqIndex = in.byte(s, 0);
    hpf.Alignment = in.byte(s, 1);
    lpf.FreqIndex = in.byte(s, 4);
    lpf.Alignment = in.byte(s, 5);
}

void clampBand(EqBand& band) {
    band.FreqIndex = std::clamp(band.FreqIndex, 0, kFreqIndexMax);
    // A type number above the range becomes HighShelf, a negative one 0.
    band.BandType = std::clamp(band.BandType, 0, static_cast<int>(BandType::HighShelf));
    band.PeakGain = std::clamp(band.PeakGain, 0, kEqGainIndexMax);
    band.ShelfGain = std::clamp(band.ShelfGain, 0, kEqGainIndexMax);
    band.QIndex = std::clamp(band.QIndex, 0, kQIndexMax);
}

void clampCrossover(CrossoverFilter& filter) {
    filter.FreqIndex = std::clamp(filter.FreqIndex, 0, kFreqIndexMax);
    filter.Alignment = std::clamp(filter.Alignment, 0, kAlignmentCount - 1);
}

std::uint8_t lo(int value) {
    return static_cast<std::uint8_t>(value & 0xFF);
}
std::uint8_t hi(int value) {
    return static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

void putWord(std::span<std::uint8_t> bytes, std::size_t at, int value) {
    bytes[at] = lo(value);
    bytes[at + 1] = hi(value);
}

SectionBytes encodeBand(const EqBand& b) {
    // The zeros in bytes 2 to 5 are placeholders; putWord fills in the gains at the offsets
    // decodeBand reads.
    SectionBytes bytes{lo(b.FreqIndex), lo(b.BandType), 0, 0, 0, 0, lo(b.QIndex), 0};
    putWord(bytes, BlockCodec::kBandPeakGainAt, b.PeakGain);
    putWord(bytes, BlockCodec::kBandShelfGainAt, b.ShelfGain);
    return bytes;
}

SectionBytes encodeCrossover(const CrossoverFilter& hpf, const CrossoverFilter& lpf) {
    return {lo(hpf.FreqIndex), lo(hpf.Alignment), 0, 0, lo(lpf.FreqIndex), lo(lpf.Alignment), 0, 0};
}

}  // namespace

// Maps a block and section address to the running section number: block 1, section 4 is 9 + 4 =
// 13. Blocks 3 to 10 are the master's, one section each, giving 27 to 34. Any other address gives
// -1.
int BlockCodec::sectionIndex(int block, int section) {
    if (block >= 0 && block <= 2 && section >= 0 && section < kOutputSections)
        return kOutputSections * block + section;
    if (block >= 3 && block <= 10 && section == 0) return 24 + block;
    return -1;
}

bool BlockCodec::DecodeBlockText(std::string_view blockText, DeviceState& state) {
    // The payload is 320 bytes, or 640 hex digits. A shorter text is refused before anything is
    // written, so the state stays as it was.
    if (blockText.size() < kPayloadTextOffset + 2 * 320) return false;
    const PayloadReader in(blockText);
    for (int k = 0; k < 3; ++k) {
        auto& out = state.Outputs[k];
        const int base = kOutputSections * k;
        out.Gain = in.byte(base, 0);
        out.On = in.byte(base, 1);
        out.Delay = in.word(base, 2);
        out.Polarity = in.byte(base, 4);
        decodeCrossover(in, base + 1, out.Hpf, out.Lpf);
        out.Limiter.Threshold = in.byte(base + 2, 0);
        out.Limiter.Attack = in.byte(base + 2, 1);
        out.Limiter.Release = in.byte(base + 2, 2);
        // Output 1 starts at section 9, so its band 2 is read from section 9 + 3 + 2 = 14.
        for (int j = 0; j < kBandsPerChannel; ++j) decodeBand(in, base + 3 + j, out.Bands[j]);
    }
    auto& m = state.Master;
    m.BassCompensation = in.byte(kMasterMainSection, 0);
    // The volume lives in a slider of range 0..301, which holds what it is given.
    m.Volume = std::clamp(in.word(kMasterMainSection, 2), 0, kVolumeCodeMax);
    m.Delay = in.word(kMasterMainSection, 4);
    m.Polarity = in.byte(kMasterMainSection, 6);
    m.Bridge = in.byte(kMasterMainSection, 7);
    decodeCrossover(in, kMasterCrossoverSection, m.Hpf, m.Lpf);
    for (int j = 0; j < kBandsPerChannel; ++j)
        decodeBand(in, kMasterFirstBandSection + j, m.Bands[j]);
    // Runs last, once all the indexes are in. The volume is clamped above because this call does
    // not cover it, and delays, polarities and limiter values stay as read.
    ClampToRanges(state);
    return true;
}

void BlockCodec::ClampToRanges(DeviceState& state) {
    for (int k = 0; k < 3; ++k)
        state.Outputs[k].Gain =
            std::clamp(state.Outputs[k].Gain, 0, k == 2 ? kGainCodeOutput3Max : kGainCodeMax);
    for (int b = 0; b < kFlatBandCount; ++b) clampBand(state.band(b));
    for (int c = 0; c < kChannelCount; ++c) {
        clampCrossover(state.hpf(c));
        clampCrossover(state.lpf(c));
    }
}

SectionBytes BlockCodec::EncodeSection(const DeviceState& state, int block, int section) {
    return EncodeBlockSection(state, sectionIndex(block, section));
}

SectionBytes BlockCodec::EncodeBlockSection(const DeviceState& state, int s) {
    // The -1 of sectionIndex ends here too, so an unknown address encodes as eight zero bytes.
    if (s < 0 || s >= kParameterSections) return {};
    if (s < 3 * kOutputSections) {
        const auto& out = state.Outputs[s / kOutputSections];
        // Section 13 splits into output 13 / 9 = 1 and part 13 % 9 = 4, which is band 4 - 3 = 1.
        const int part = s % kOutputSections;
        if (part == 0)
            return {
                lo(out.Gain), lo(out.On), lo(out.Delay), hi(out.Delay), lo(out.Polarity), 0, 0, 0};
        if (part == 1) return encodeCrossover(out.Hpf, out.Lpf);
        if (part == 2)
            return {lo(out.Limiter.Threshold),
                    lo(out.Limiter.Attack),
                    lo(out.Limiter.Release),
                    0,
                    0,
                    0,
                    0,
                    0};
        return encodeBand(out.Bands[part - 3]);
    }
    const auto& m = state.Master;
    if (s == kMasterMainSection)
        return {lo(m.BassCompensation), 0,           lo(m.Volume),
                hi(m.Volume),           lo(m.Delay), hi(m.Delay),
                lo(m.Polarity),         lo(m.Bridge)};
    if (s == kMasterCrossoverSection) return encodeCrossover(m.Hpf, m.Lpf);
    return encodeBand(m.Bands[s - kMasterFirstBandSection]);
}

// Overwrites just the gain word that this band type uses and leaves the section's other bytes
// alone. A section too short to hold that word is left unchanged.
void BlockCodec::PutActiveBandGain(std::span<std::uint8_t> section, int bandType, int gainIndex) {
    const std::size_t at = bandGainAt(activeBandGain(bandType));
    if (section.size() < at + 2) return;
    putWord(section, at, gainIndex);
}

std::optional<ParameterBlock> BlockCodec::PayloadOf(std::string_view blockText) {
    if (blockText.size() < kPayloadTextOffset + 2 * 320) return std::nullopt;
    ParameterBlock block{};
    for (std::size_t k = 0; k < block.size(); ++k) {
        auto value = hexByte(blockText.substr(kPayloadTextOffset + 2 * k, 2));
        // Stricter than DecodeBlockText: one unreadable pair rejects the whole block, where the
        // decode would take it as 0. Text after the payload is ignored.
        if (!value) return std::nullopt;
        block[k] = *value;
    }
    return block;
}

}  // namespace ampdesk
