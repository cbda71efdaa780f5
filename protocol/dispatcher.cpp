#include "dispatcher.h"

#include "block_applier.h"
#include "device_frame.h"
#include "hex_text.h"
#include "preset_list.h"
#include "send_scheduler.h"
#include "status_answer.h"
#include "status_poller.h"

namespace ampdesk {

namespace {

using F = DeviceFrame;

// The answers' header text from Kind on, as the buffer shows it.
struct AnswerHeaders {
    std::string settings = F::headerText(F::kData, 0, F::kCmdSettings, F::kShortPayload);
    std::string status = F::headerText(F::kData, 0, F::kCmdStatus, F::kShortPayload);
    std::string idChangeAck = F::headerText(F::kAck, 0, F::kCmdSettings, 0);
    std::string saveAck = F::headerText(F::kAck, 0, F::kCmdSaveAck, 0);
    // Only Kind, Group and Command are examined.
    std::string names = F::headerText(F::kData, 0, F::kCmdNames);
};

const AnswerHeaders& answers() {
    static const AnswerHeaders headers;
    return headers;
}

// A buffer that is still only the start of the sync bytes waits for the rest;
// any other buffer must begin with them.
bool startsWellFormed(const std::string& buffer) {
    static const std::string sync = F::syncText();
    if (buffer.size() < sync.size()) return sync.compare(0, buffer.size(), buffer) == 0;
    return buffer.compare(0, sync.size(), sync) == 0;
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
    // A status answer ends a pass. Whatever came behind it in the same batch
    // gets its pass at once: left waiting, it would be cleared by the next
    // poll, and an acknowledgement lost so leaves its operation unconfirmed.
    // (A status answer is always consumed, so each repeat has less to read.)
    do {
        if (buffer.size() >= kOverflow) buffer.clear();
        if (!startsWellFormed(buffer)) buffer.clear();
    } while (onePass() && !buffer.empty());
}

bool Dispatcher::onePass() {
    settingsStep();
    if (statusStep()) return true;
    ackSteps();
    storedGroupStep();
    if (blockStep()) return false;
    namesStep();
    return false;
}

bool Dispatcher::textIs(std::size_t pos, std::string_view text) const {
    const auto& buffer = m_ctx.link.RxHexBuffer;
    return buffer.size() >= pos + text.size() && buffer.compare(pos, text.size(), text) == 0;
}

bool Dispatcher::headerIs(std::string_view fieldsFromKind) const {
    return textIs(F::textAt(F::kKindAt), fieldsFromKind);
}

bool Dispatcher::kindAndCommandAre(std::uint8_t kind, std::uint8_t command) const {
    return textIs(F::textAt(F::kKindAt), toHex({kind})) &&
           textIs(F::textAt(F::kCommandAt), toHex({command}));
}

void Dispatcher::consume(std::size_t count) {
    auto& buffer = m_ctx.link.RxHexBuffer;
    if (buffer.size() <= count)
        buffer.clear();
    else
        buffer.erase(0, count);
}

void Dispatcher::resumeAfterEvent(std::uint64_t generation) {
    // The event may have opened a modal dialog, during which the connection
    // can end (the port watch disconnects an unplugged adapter).
    m_ctx.resumeOnSameLink(generation);
}

void Dispatcher::settingsStep() {
    if (!headerIs(answers().settings) || m_ctx.link.RxHexBuffer.size() < kShortAnswer) return;
    m_poller.HandleSettings();
    consume(kShortAnswer);
}

bool Dispatcher::statusStep() {
    if (!headerIs(answers().status) || m_ctx.link.RxHexBuffer.size() < kShortAnswer) return false;
    m_poller.HandleStatus();
    consume(kShortAnswer);
    return true;
}

void Dispatcher::ackSteps() {
    const auto& f = m_ctx.flags;
    if (headerIs(answers().idChangeAck) && m_ctx.link.RxHexBuffer.size() >= kAck) {
        if (f.idChangeAckPending()) m_ctx.events.idChangeAcknowledged();
        consume(kAck);
    }
    if (headerIs(answers().saveAck) && m_ctx.link.RxHexBuffer.size() >= kAck) {
        if (f.presetSaveAckPending()) m_ctx.events.presetSaveAcknowledged();
        consume(kAck);
    }
}

void Dispatcher::storedGroupStep() {
    const auto& buffer = m_ctx.link.RxHexBuffer;
    if (buffer.size() < kBlockAnswer || !kindAndCommandAre(F::kData, F::kCmdStoredGroup) ||
        routeOf(Answer::StoredGroup, m_ctx.flags) != Route::Collect)
        return;
    const std::string line = buffer.substr(0, kBlockAnswer);
    consume(kBlockAnswer);
    m_ctx.events.storedGroupArrived(line);
    if (m_ctx.flags.countCollected() < kStoredGroups) return;
    const auto generation = m_ctx.link.generation();
    m_ctx.events.storedGroupsCollected();
    resumeAfterEvent(generation);
}

bool Dispatcher::blockStep() {
    auto& link = m_ctx.link;
    auto& buffer = link.RxHexBuffer;
    if (!kindAndCommandAre(F::kData, F::kCmdBlock) || buffer.size() < kBlockAnswer) return false;
    m_ctx.events.parameterBlockArrived();
    switch (routeOf(Answer::ParameterBlock, m_ctx.flags)) {
        case Route::HoldForInitialData: {
            // A copy: the holder drops the buffer.
            const std::string held = buffer;
            m_ctx.events.heldBlockReady(held);
            return true;
        }
        case Route::SaveToFile: {
            std::string line = buffer.substr(0, kBlockAnswer);
            buffer.clear();
            const auto generation = link.generation();
            m_ctx.events.blockForFile(line);
            resumeAfterEvent(generation);
            return true;
        }
        case Route::ApplyPresetLoad: {
            m_blocks.ApplyLiveBlock();
            m_ctx.view.disableConnectionLists();
            m_sender.MarkSettingsRequest();
            const auto generation = link.generation();
            m_ctx.events.presetLoadAnswered();
            resumeAfterEvent(generation);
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
    if (!headerIs(answers().names) || buffer.size() < kNamesAnswer) return;
    // A pair that is not hex reads as 0.
    std::vector<std::uint8_t> payload(NamesAnswer::kPayloadSize);
    for (std::size_t k = 0; k < payload.size(); ++k) {
        auto value = hexByte(std::string_view(buffer).substr(F::textAt(F::kHeaderSize + k), 2));
        payload[k] = value ? *value : 0;
    }
    const auto answer = NamesAnswer::fromPayload(payload);
    auto& names = m_ctx.PresetNames;
    static_assert(std::tuple_size_v<PresetList::Names> == NamesAnswer::kGroups);
    for (std::size_t i = 0; i < names.size(); ++i)
        names[i].assign(answer.names[i].begin(), answer.names[i].end());
    m_ctx.view.refillPresetLists(PresetList::loadEntries(names), PresetList::shownName(names[0]));
    m_ctx.events.namesArrived();
    buffer.clear();
    m_sender.MarkSettingsRequest();
    m_ctx.timers.sendTimer->start();
    m_ctx.timers.Timer1->start();
}

}  // namespace ampdesk
