/*
 * Holds one amplifier's state and turns each frame into a state change, an answer or both.
 * handle() sorts frames by kind into handleRequest() and handleWrite(), which return an empty
 * Outcome and change nothing when a group, address or length doesn't fit. Section writes, block
 * writes and recalls change m_live; saves and stored-group writes change m_groups. The answer
 * builders read the state at the moment of the call, so a change must come before the answer that
 * is to show it.
 */
#include "virtual_amplifier.h"

#include <algorithm>

#include "block_codec.h"
#include "eq_scales.h"
#include "status_answer.h"

namespace ampdesk {

namespace {

using Section = std::array<std::uint8_t, VirtualAmplifier::kSectionSize>;

constexpr Section kOutputMain{0xC8, 0x01, 0, 0, 0, 0, 0, 0};
constexpr Section kCrossover{0x00, 0x00, 0, 0, 0xF3, 0x00, 0, 0};
constexpr Section kLimiter{0x13, 0, 0, 0, 0, 0, 0, 0};
// At 0 dB in both gains.
constexpr Section kEqBand = [] {
    // The two gain bytes are set below by their BlockCodec positions, so this section follows the
    // codec if a position or the flat index changes.
    Section band{0x00, 0x00, 0, 0, 0, 0, 0x04, 0x00};
    band[BlockCodec::kBandPeakGainAt] = static_cast<std::uint8_t>(kEqGainIndexFlat);
    band[BlockCodec::kBandShelfGainAt] = static_cast<std::uint8_t>(kEqGainIndexFlat);
    return band;
}();
constexpr Section kMasterMain{0x00, 0x00, 0x2D, 0x01, 0, 0, 0, 0};

// Block numbers as section writes address them: outputs 0..2 with sections
// 0..8, then the master's main section, crossover and bands 1..6.
constexpr int kOutputs = 3;
constexpr int kMasterMainBlock = 3;
constexpr int kMasterCrossoverBlock = 4;
constexpr int kFirstMasterBandBlock = 5;
// Block 10 is the master's band 6: first band block 5 plus band index 5.
constexpr std::uint8_t kLastBlock = 0x0A;

// The address must be one the block has, since the offset is used without a test. defaultBlock()
// keeps to the numbers listed above.
void putSection(VirtualAmplifier::Block& block, int blockNumber, int section,
                const Section& bytes) {
    const auto offset = VirtualAmplifier::sectionOffset(static_cast<std::uint8_t>(blockNumber),
                                                        static_cast<std::uint8_t>(section));
    std::copy(bytes.begin(), bytes.end(), block.begin() + static_cast<std::ptrdiff_t>(*offset));
}

}  // namespace

// m_shownId is already 1 here, so an ID out of range leaves it at 1. Each stored group starts as a
// copy of the factory block; the names start zero-filled.
VirtualAmplifier::VirtualAmplifier(int shownId) {
    setShownId(shownId);
    m_live = defaultBlock();
    m_groups.fill(m_live);
}

VirtualAmplifier::Block VirtualAmplifier::defaultBlock() {
    Block b{};
    for (int out = 0; out < kOutputs; ++out) {
        putSection(b, out, 0, kOutputMain);
        putSection(b, out, 1, kCrossover);
        putSection(b, out, 2, kLimiter);
        // Sections 0 to 2 are taken, so band index 5 lands in section 8.
        for (int band = 0; band < kBandsPerChannel; ++band) putSection(b, out, 3 + band, kEqBand);
    }
    putSection(b, kMasterMainBlock, 0, kMasterMain);
    putSection(b, kMasterCrossoverBlock, 0, kCrossover);
    // The master's bands each have a block of their own: band index 2 is block 7, section 0.
    for (int band = 0; band < kBandsPerChannel; ++band)
        putSection(b, kFirstMasterBandBlock + band, 0, kEqBand);
    return b;
}

std::optional<std::size_t> VirtualAmplifier::sectionOffset(std::uint8_t block,
                                                           std::uint8_t section) {
    const int s = BlockCodec::sectionIndex(block, section);
    if (s < 0) return std::nullopt;
    return static_cast<std::size_t>(s) * kSectionSize;
}

void VirtualAmplifier::setShownId(int id) {
    if (id >= 1 && id <= 255) m_shownId = id;
}

// A group outside 1 to 20 falls back to index 0, so the reference is valid for any number. It
// refers to the stored entry itself and shows later writes to it.
const VirtualAmplifier::Block& VirtualAmplifier::storedGroup(int group) const {
    return m_groups[static_cast<std::size_t>(isStoredGroup(group) ? group - 1 : 0)];
}

void VirtualAmplifier::setStoredGroup(int group, const Block& block) {
    if (isStoredGroup(group)) m_groups[static_cast<std::size_t>(group - 1)] = block;
}

const VirtualAmplifier::Name& VirtualAmplifier::groupName(int group) const {
    return m_names[static_cast<std::size_t>(isStoredGroup(group) ? group - 1 : 0)];
}

void VirtualAmplifier::setGroupName(int group, const Name& name) {
    if (isStoredGroup(group)) m_names[static_cast<std::size_t>(group - 1)] = name;
}

// The sender's address is fixed here: an answer built while the shown ID is 1 carries 0, even if
// the ID then becomes 5.
DeviceFrame VirtualAmplifier::answer(std::uint8_t kind, std::uint8_t group,
                                     std::uint8_t command) const {
    return {wireId(), kind, group, command, 0, {}};
}

DeviceFrame VirtualAmplifier::statusAnswer() const {
    // A reading of 2627 (0x0A43) goes out as 0x0A in byte 2 and 0x43 in byte 3; the attenuation
    // follows in byte 4.
    auto f = answer(DeviceFrame::kData, 0, DeviceFrame::kCmdStatus);
    // The reading is the one big-endian value the amplifier sends.
    f.Payload = {0,
                 0,
                 static_cast<std::uint8_t>(m_temperatureReading >> 8),
                 static_cast<std::uint8_t>(m_temperatureReading & 0xFF),
                 m_attenuation,
                 0,
                 0,
                 0};
    return f;
}

DeviceFrame VirtualAmplifier::settingsAnswer() const {
    auto f = answer(DeviceFrame::kData, 0, DeviceFrame::kCmdSettings);
    const SettingsAnswer settings{m_lastLoadedGroup, m_settingsBytes,
                                  static_cast<std::uint8_t>(m_shownId), m_temperatureSetting};
    const auto payload = settings.payload();
    f.Payload.assign(payload.begin(), payload.end());
    return f;
}

DeviceFrame VirtualAmplifier::namesAnswer() const {
    auto f = answer(DeviceFrame::kData, 0, DeviceFrame::kCmdNames);
    f.Payload = NamesAnswer{{m_names.begin(), m_names.end()}}.payload();
    return f;
}

DeviceFrame VirtualAmplifier::blockAnswer() const {
    auto f = answer(DeviceFrame::kData, 0, DeviceFrame::kCmdBlock);
    f.Payload.assign(m_live.begin(), m_live.end());
    return f;
}

// The frame names the group it was asked for, unlike blockAnswer(), which says group 0 even after
// a recall.
DeviceFrame VirtualAmplifier::storedGroupAnswer(std::uint8_t group) const {
    auto f = answer(DeviceFrame::kData, group, DeviceFrame::kCmdStoredGroup);
    const auto& b = storedGroup(group);
    f.Payload.assign(b.begin(), b.end());
    return f;
}

// The frame's address isn't looked at, so the caller must pass only frames meant for this
// amplifier.
VirtualAmplifier::Outcome VirtualAmplifier::handle(const DeviceFrame& frame) {
    if (frame.Kind == DeviceFrame::kWrite) return handleWrite(frame);
    if (frame.Kind == DeviceFrame::kRequest) return handleRequest(frame);
    return {};
}

VirtualAmplifier::Outcome VirtualAmplifier::handleRequest(const DeviceFrame& f) {
    switch (f.Command) {
        case DeviceFrame::kCmdStatus:
            return {true, statusAnswer()};
        case DeviceFrame::kCmdSettings:
            return {true, settingsAnswer()};
        case DeviceFrame::kCmdNames:
            return {true, namesAnswer()};
        case DeviceFrame::kCmdBlock:
            if (f.Group == 0) return {true, blockAnswer()};
            if (!isStoredGroup(f.Group)) return {};
            // Recalling a group makes it the block in use.
            m_live = storedGroup(f.Group);
            m_lastLoadedGroup = f.Group;
            return {true, blockAnswer()};
        case DeviceFrame::kCmdStoredGroup:
            // Reading a group doesn't recall it: m_live and m_lastLoadedGroup stay as they are.
            if (!isStoredGroup(f.Group)) return {};
            return {true, storedGroupAnswer(f.Group)};
        default:
            return {};
    }
}

VirtualAmplifier::Outcome VirtualAmplifier::handleWrite(const DeviceFrame& f) {
    const auto& p = f.Payload;
    // In a section write the command byte is itself the block number, so these are dealt with
    // before the switch.
    if (f.Command <= kLastBlock) {
        const auto offset = sectionOffset(f.Command, f.Section);
        // The exact length keeps the copy inside one section.
        if (!offset || p.size() != kSectionSize) return {};
        std::copy(p.begin(), p.end(), m_live.begin() + static_cast<std::ptrdiff_t>(*offset));
        return {true, std::nullopt};
    }
    switch (f.Command) {
        case DeviceFrame::kCmdSettings: {
            if (p.size() != SettingsAnswer::kPayloadSize) return {};
            // Acknowledged from the address it was sent to, before the ID changes.
            Outcome out{true, answer(DeviceFrame::kAck, 0, DeviceFrame::kCmdSettings)};
            const auto settings = SettingsAnswer::fromPayload(p);
            m_lastLoadedGroup = settings.lastLoadedGroup;
            m_settingsBytes = settings.settingsBytes;
            m_temperatureSetting = settings.temperatureSetting;
            // A shown ID of 0 is ignored here, while the other settings have already been applied.
            setShownId(settings.shownId);
            return out;
        }
        // Writing a preset name is also the save: the name and a copy of m_live go into the group.
        // The acknowledgement carries kCmdSaveAck and group 0, not the command and group of the
        // write.
        case DeviceFrame::kCmdPresetName: {
            if (p.size() != kNameSize || !isStoredGroup(f.Group)) return {};
            Name name{};
            std::copy(p.begin(), p.end(), name.begin());
            setGroupName(f.Group, name);
            setStoredGroup(f.Group, m_live);
            m_lastLoadedGroup = f.Group;
            return {true, answer(DeviceFrame::kAck, 0, DeviceFrame::kCmdSaveAck)};
        }
        case DeviceFrame::kCmdBlock:
            if (p.size() != kBlockSize || f.Group != 0) return {};
            std::copy(p.begin(), p.end(), m_live.begin());
            return {true, std::nullopt};
        case DeviceFrame::kCmdStoredGroup: {
            if (p.size() != kBlockSize || !isStoredGroup(f.Group)) return {};
            // Only the stored copy changes. Even if this group was the last one loaded, the block
            // in use stays the same until the group is recalled.
            Block b{};
            std::copy(p.begin(), p.end(), b.begin());
            setStoredGroup(f.Group, b);
            return {true, std::nullopt};
        }
        default:
            return {};
    }
}

}  // namespace ampdesk
