#include "send_scheduler.h"

#include <algorithm>

#include "block_codec.h"
#include "device_frame.h"
#include "eq_scales.h"
#include "status_answer.h"

namespace ampdesk {

namespace {

struct SectionAddress {
    int block = -1;
    int section = 0;
};

SectionAddress addressOf(int type) {
    if (type >= 1 && type <= 9) return {(type - 1) / 3, (type - 1) % 3};
    if (type >= 10 && type <= 27) return {(type - 10) / 6, 3 + (type - 10) % 6};
    if (type == SendScheduler::kMasterMain) return {3, 0};
    if (type >= 30 && type <= 35) return {5 + type - 30, 0};
    if (type == SendScheduler::kMasterCrossover) return {4, 0};
    return {};
}

const std::vector<std::uint8_t> kNoSlot;

bool isBlockTarget(int target) {
    return target == SendScheduler::kSettingsInUse || (target >= 1 && target <= 20);
}

// The whole-block write to the block in use or to stored group 1..20.
DeviceFrame wholeBlockWrite(std::uint8_t id, int target, std::span<const std::uint8_t> block) {
    if (target == SendScheduler::kSettingsInUse) return DeviceFrame::blockWrite(id, block);
    return DeviceFrame::storedGroupWrite(id, static_cast<std::uint8_t>(target), block);
}

}  // namespace

SendScheduler::SendScheduler(ProtocolContext& context) : m_ctx(context) {
    auto& t = m_ctx.timers;
    auto& s = m_ctx.scheduler;
    t.sendTimer = s.createTimer("sendTimer", 10, [this] { scanTick(); });
    // An empty queue makes the scan a no-op: the program need not wake a
    // hundred times a second for it. Marking a message wakes the scan.
    t.sendTimer->setIdleWhile([this] { return !queued(); });
    t.Timer7 = s.createTimer("Timer7", 200, [this] { sendTick(); });
    t.Timer4 = s.createTimer("Timer4", 300, [this] { restartTick(); });
}

int SendScheduler::messageTypeOfBand(int flatBand) {
    if (flatBand >= 0 && flatBand < 18) return 10 + flatBand;
    if (flatBand >= 18 && flatBand < kFlatBandCount) return 30 + flatBand - 18;
    return 0;
}

int SendScheduler::messageTypeOfCrossover(int channel) {
    if (channel >= 0 && channel < 3) return 3 * channel + 2;
    if (channel == kMasterChannel) return kMasterCrossover;
    return 0;
}

void SendScheduler::MarkSection(int type) {
    if (type < 1 || type > kMasterCrossover) return;
    auto& link = m_ctx.link;
    if (!link.PortOpen()) return;
    if (type == kSettingsWrite) link.RxHexBuffer.clear();
    m_slots[type] = buildSlot(type);
    m_flags[type] = true;
    m_ctx.timers.sendTimer->wake();
    if (type == kSettingsWrite && !m_ctx.ids.broadcast() && m_ctx.ids.ShownId >= 1 &&
        m_ctx.ids.ShownId <= 255) {
        m_ctx.ids.DeviceId = static_cast<std::uint8_t>(m_ctx.ids.ShownId - 1);
        m_ctx.view.selectDeviceIdEntry(m_ctx.ids.DeviceId);
    }
}

int SendScheduler::messageTypeOfOutputSection(int output, OutputSection section) {
    if (output < 0 || output > 2) return 0;
    return 3 * output + static_cast<int>(section) + 1;
}

std::optional<DeviceFrame> SendScheduler::sectionFrame(const DeviceState& state,
                                                       std::uint8_t deviceId, int type) {
    const auto a = addressOf(type);
    if (a.block < 0) return std::nullopt;
    const auto payload = BlockCodec::EncodeSection(state, a.block, a.section);
    return DeviceFrame::sectionWrite(deviceId, static_cast<std::uint8_t>(a.block),
                                     static_cast<std::uint8_t>(a.section), payload);
}

void SendScheduler::MarkOutputSection(int output, OutputSection section) {
    MarkSection(messageTypeOfOutputSection(output, section));
}

void SendScheduler::MarkBand(int flatBand) {
    MarkSection(messageTypeOfBand(flatBand));
}

void SendScheduler::MarkCrossover(int channel) {
    MarkSection(messageTypeOfCrossover(channel));
}

void SendScheduler::MarkSettingsRequest() {
    m_flags[kSettingsRequest] = true;
    m_ctx.timers.sendTimer->wake();
}

bool SendScheduler::queued() const {
    return std::find(m_flags.begin(), m_flags.end(), true) != m_flags.end();
}

void SendScheduler::ClearQueue() {
    m_flags.fill(false);
}

void SendScheduler::beginTransfer(EarlierEdits earlier) {
    const int taken = m_currentType;
    m_currentType = 0;
    m_ctx.timers.stopPollingAndScan();
    if (taken == kSettingsRequest) m_flags[kSettingsRequest] = true;
    if (earlier == EarlierEdits::Drop) {
        const bool settingsRequest = m_flags[kSettingsRequest];
        ClearQueue();
        m_flags[kSettingsRequest] = settingsRequest;
        return;
    }
    if (!m_ctx.link.PortOpen()) return;
    // In the order the scan would have sent them: the taken one first.
    if (taken >= 1 && taken <= kMasterCrossover) writeMessage(taken);
    for (int type = 1; type <= kMasterCrossover; ++type) {
        if (!m_flags[type]) continue;
        m_flags[type] = false;
        writeMessage(type);
    }
}

bool SendScheduler::pending(int type) const {
    return type >= 1 && type <= kQueueSize && m_flags[type];
}

const std::vector<std::uint8_t>& SendScheduler::slot(int type) const {
    if (type < 1 || type > kMasterCrossover) return kNoSlot;
    return m_slots[type];
}

std::vector<std::uint8_t> SendScheduler::buildSlot(int type) const {
    const auto& s = m_ctx.state;
    const std::uint8_t id = m_ctx.ids.DeviceId;
    if (type == kSettingsWrite) {
        const SettingsAnswer settings{static_cast<std::uint8_t>(s.LastLoadedGroup),
                                      {s.SettingsByte1, s.SettingsByte2},
                                      static_cast<std::uint8_t>(m_ctx.ids.ShownId),
                                      static_cast<std::uint8_t>(s.TempSettingIndex)};
        const auto payload = settings.payload();
        return DeviceFrame::settingsWrite(id, payload).bytes();
    }
    DeviceFrame frame = *sectionFrame(s, id, type);
    // A bypassed master band is sent flat: 0 dB in the gain its type uses.
    const int row = type - 30;
    if (type >= 30 && type <= 35 && m_bypassed && m_bypassed(row)) {
        BlockCodec::PutActiveBandGain(frame.Payload, s.Master.Bands[row].BandType,
                                      kEqGainIndexFlat);
    }
    return frame.bytes();
}

std::vector<std::uint8_t> SendScheduler::frameFor(int type) const {
    if (type >= 1 && type <= kMasterCrossover) return m_slots[type];
    // The settings request always goes to the address in use now.
    if (type == kSettingsRequest) return DeviceFrame::settingsRequest(m_ctx.ids.DeviceId).bytes();
    return {};
}

void SendScheduler::writeSettingsNext() {
    auto& t = m_ctx.timers;
    // A transfer holds the line: the write waits in the queue like any edit.
    if (!t.sendTimer->enabled() && !t.Timer7->enabled() && !t.Timer4->enabled()) {
        MarkSection(kSettingsWrite);
        return;
    }
    beginTransfer(EarlierEdits::Send);
    MarkSection(kSettingsWrite);
    if (!m_flags[kSettingsWrite]) return;  // not marked: the port is closed
    // Taken as the scan takes a message: Timer7 writes it, Timer4 restarts
    // polling and the scan. The pause before the write lets the answer to a
    // poll still under way come in first; arriving with the acknowledgement
    // in one batch it would leave that behind for the next poll to wipe.
    // What is marked meanwhile waits for the restart.
    m_flags[kSettingsWrite] = false;
    m_currentType = kSettingsWrite;
    t.Timer7->start();
}

void SendScheduler::scanTick() {
    if (!m_ctx.link.PortOpen()) return;
    for (int type = 1; type <= kQueueSize; ++type) {
        if (!m_flags[type]) continue;
        m_currentType = type;
        m_flags[type] = false;
        auto& t = m_ctx.timers;
        t.sendTimer->stop();
        t.Timer1->stop();
        t.intimer->stop();
        t.Timer7->start();
        return;
    }
}

void SendScheduler::sendTick() {
    auto& link = m_ctx.link;
    auto& t = m_ctx.timers;
    if (!link.PortOpen()) {
        // Suspended for a block refresh: try again on the next tick. Closed
        // since the message was taken: drop it rather than send it to
        // whatever port and address the next connection uses.
        if (!link.suspended()) {
            t.Timer7->stop();
            m_currentType = 0;
        }
        return;
    }
    t.Timer7->stop();
    writeMessage(m_currentType);
    m_currentType = 0;
    t.Timer4->start();
}

void SendScheduler::writeMessage(int type) {
    auto& link = m_ctx.link;
    // sendBytes replaces TxBytes; an unknown type leaves it empty and writes nothing.
    const auto frame = frameFor(type);
    sendBytes(link, frame);
    // Broadcast: every amplifier on the line gets it twice.
    if (m_ctx.ids.broadcast()) sendBytes(link, frame);
    // A band reset counts its messages.
    m_ctx.events.messageWritten();
}

void SendScheduler::restartTick() {
    auto& t = m_ctx.timers;
    t.Timer4->stop();
    // In broadcast nobody answers polls: only the scan resumes.
    if (!m_ctx.ids.broadcast()) t.Timer1->start();
    t.sendTimer->start();
}

void SendScheduler::WriteBlockHeader(int target) {
    if (!isBlockTarget(target)) return;
    // The header depends on the block's size only, not on its bytes.
    sendBytes(m_ctx.link,
              wholeBlockWrite(m_ctx.ids.DeviceId, target, ParameterBlock{}).headerBytes());
}

bool SendScheduler::WriteBlockPayload(int target, const std::string& blockText) {
    if (!isBlockTarget(target)) return false;
    if (!m_ctx.link.PortOpen()) return false;
    const auto payload = BlockCodec::PayloadOf(blockText);
    if (!payload) return false;
    sendBytes(m_ctx.link, wholeBlockWrite(m_ctx.ids.DeviceId, target, *payload).bodyBytes());
    return true;
}

}  // namespace ampdesk
