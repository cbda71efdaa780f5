#include "dispatcher.h"

#include "block_applier.h"
#include "device_frame.h"
#include "hex_text.h"
#include "preset_list.h"
#include "send_scheduler.h"
#include "status_poller.h"

namespace ampdesk {

namespace {

constexpr std::string_view kSync = "A5A5A5";
// Header bytes 4..9 start at character 8; Kind is at 8, Command at 12.
constexpr std::size_t kKindPos = 8;
constexpr std::size_t kCommandPos = 12;

// A buffer that is still only the start of the sync bytes waits for the rest;
// any other buffer must begin with them.
bool startsWellFormed(const std::string& buffer) {
    if (buffer.size() < kSync.size()) return kSync.substr(0, buffer.size()) == buffer;
    return buffer.compare(0, kSync.size(), kSync) == 0;
}

}  // namespace

Dispatcher::Dispatcher(ProtocolContext& context, BlockApplier& blocks, StatusPoller& poller,
                       SendScheduler& sender)
    : m_ctx(context), m_blocks(blocks), m_poller(poller), m_sender(sender) {}

Dispatcher::Route Dispatcher::routeOf(Answer answer, const OperationFlags& f) {
    if (answer == Answer::StoredGroup) return f.collecting() ? Route::Collect : Route::Leave;
    // Initial data wins over everything else.
    if (f.initialData()) return Route::HoldForInitialData;
    if (f.singleSavePending()) return Route::SaveToFile;
    if (f.presetLoadPending()) return Route::ApplyPresetLoad;
    return Route::ApplyLive;
}

void Dispatcher::Dispatch() {
    auto& buffer = m_ctx.link.RxHexBuffer;
    // Any received byte is a sign of life.
    m_ctx.timers.chcon->stop();
    m_ctx.timers.intimer->stop();
    if (buffer.size() >= kOverflow) buffer.clear();
    if (!startsWellFormed(buffer)) buffer.clear();
    settingsStep();
    if (statusStep()) return;
    ackSteps();
    storedGroupStep();
    if (blockStep()) return;
    namesStep();
}

bool Dispatcher::headerIs(std::size_t pos, std::string_view text) const {
    const auto& buffer = m_ctx.link.RxHexBuffer;
    return buffer.size() >= pos + text.size() && buffer.compare(pos, text.size(), text) == 0;
}

void Dispatcher::consume(std::size_t count) {
    auto& buffer = m_ctx.link.RxHexBuffer;
    if (buffer.size() <= count)
        buffer.clear();
    else
        buffer.erase(0, count);
}

void Dispatcher::resumeOnSameLink(std::uint64_t generation) {
    // The event may have opened a modal dialog, during which the connection
    // can end (the port watch disconnects an unplugged adapter): polls on a
    // closed link would spoil the next connect's handshake.
    const auto& link = m_ctx.link;
    if (link.generation() == generation && link.PortOpen()) m_ctx.timers.startPollingAndScan();
}

void Dispatcher::settingsStep() {
    if (!headerIs(kKindPos, "520021000008") || m_ctx.link.RxHexBuffer.size() < kShortAnswer) return;
    m_poller.HandleSettings();
    consume(kShortAnswer);
}

bool Dispatcher::statusStep() {
    if (!headerIs(kKindPos, "52002B000008") || m_ctx.link.RxHexBuffer.size() < kShortAnswer)
        return false;
    m_poller.HandleStatus();
    consume(kShortAnswer);
    return true;
}

void Dispatcher::ackSteps() {
    const auto& f = m_ctx.flags;
    if (headerIs(kKindPos, "510021000000") && m_ctx.link.RxHexBuffer.size() >= kAck) {
        if (f.idChangeAckPending()) {
            m_ctx.events.idChangeAcknowledged();
            m_ctx.timers.Timer2->start();
        }
        consume(kAck);
    }
    if (headerIs(kKindPos, "510000000000") && m_ctx.link.RxHexBuffer.size() >= kAck) {
        if (f.presetSaveAckPending()) {
            m_ctx.events.presetSaveAcknowledged();
            m_ctx.timers.Timer11->start();
        }
        consume(kAck);
    }
}

void Dispatcher::storedGroupStep() {
    const auto& buffer = m_ctx.link.RxHexBuffer;
    if (buffer.size() < kBlockAnswer || !headerIs(kKindPos, "52") || !headerIs(kCommandPos, "29") ||
        routeOf(Answer::StoredGroup, m_ctx.flags) != Route::Collect)
        return;
    m_ctx.data.RzMemo1.push_back(buffer.substr(0, kBlockAnswer));
    consume(kBlockAnswer);
    if (m_ctx.flags.countCollected() < kStoredGroups) return;
    const auto generation = m_ctx.link.generation();
    m_ctx.events.storedGroupsCollected();
    resumeOnSameLink(generation);
}

bool Dispatcher::blockStep() {
    auto& link = m_ctx.link;
    auto& buffer = link.RxHexBuffer;
    if (!headerIs(kKindPos, "52") || !headerIs(kCommandPos, "28") || buffer.size() < kBlockAnswer)
        return false;
    m_ctx.events.parameterBlockArrived();
    switch (routeOf(Answer::ParameterBlock, m_ctx.flags)) {
        case Route::HoldForInitialData:
            m_ctx.data.HeldBlockText = buffer;
            m_ctx.events.heldBlockReady();
            return true;
        case Route::SaveToFile: {
            std::string line = buffer.substr(0, kBlockAnswer);
            buffer.clear();
            const auto generation = link.generation();
            m_ctx.events.blockForFile(line);
            resumeOnSameLink(generation);
            return true;
        }
        case Route::ApplyPresetLoad: {
            m_blocks.ApplyLiveBlock();
            m_ctx.view.disableConnectionLists();
            m_sender.MarkSettingsRequest();
            const auto generation = link.generation();
            m_ctx.events.presetLoadAnswered();
            resumeOnSameLink(generation);
            return true;
        }
        default:
            break;
    }
    m_blocks.ApplyLiveBlock();
    m_ctx.view.disableConnectionLists();
    buffer.clear();
    link.TxBytes.clear();
    sendFrame(link, DeviceFrame::namesRequest(m_ctx.ids.DeviceId));
    return false;
}

void Dispatcher::namesStep() {
    auto& buffer = m_ctx.link.RxHexBuffer;
    if (!headerIs(kKindPos, "520026") || buffer.size() < kNamesAnswer) return;
    auto& names = m_ctx.data.PresetNames;
    for (std::size_t i = 0; i < names.size(); ++i) {
        names[i].assign(20, '\0');
        for (std::size_t c = 0; c < 20; ++c) {
            const std::size_t pos = 2 * (DeviceFrame::kHeaderSize + 20 * i + c);
            auto value = hexByte(std::string_view(buffer).substr(pos, 2));
            names[i][c] = static_cast<char>(value ? *value : 0);
        }
    }
    m_ctx.view.refillPresetLists(PresetList::loadEntries(names));
    m_ctx.events.namesArrived();
    buffer.clear();
    m_sender.MarkSettingsRequest();
    m_ctx.timers.sendTimer->start();
    m_ctx.timers.Timer1->start();
}

}  // namespace ampdesk
