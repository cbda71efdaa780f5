#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "protocol_context.h"

namespace ampdesk {

class BlockApplier;
class SendScheduler;
class StatusPoller;

// Recognises the amplifier's answers at the start of RxHexBuffer by header
// text and length, consumes them and routes them by the operation flags.
// Check bytes, end bytes and device IDs of answers are never examined.
class Dispatcher {
public:
    // Characters of the answers (two per byte).
    static constexpr std::size_t kShortAnswer = 40;  // status, settings
    static constexpr std::size_t kAck = 24;
    static constexpr std::size_t kBlockAnswer = 664;
    static constexpr std::size_t kNamesAnswer = 824;
    static constexpr std::size_t kOverflow = 1000;
    static constexpr int kStoredGroups = 20;

    Dispatcher(ProtocolContext& context, BlockApplier& blocks, StatusPoller& poller,
               SendScheduler& sender);
    Dispatcher(const Dispatcher&) = delete;
    Dispatcher& operator=(const Dispatcher&) = delete;

    // One pass over RxHexBuffer; runs once per received batch.
    void Dispatch();

    // Answers whose treatment depends on the operation in progress.
    enum class Answer { ParameterBlock, StoredGroup };
    enum class Route {
        HoldForInitialData,  // kept in HeldBlockText for the broadcast copy
        SaveToFile,          // a single-group save
        ApplyPresetLoad,     // applied, ends a preset load
        ApplyLive,           // applied, followed by the name request
        Collect,             // added to the collected lines
        Leave,               // not consumed
    };
    // Which way an answer goes with the flags as they are: the one place
    // that decides the precedence of the operations' flags.
    static Route routeOf(Answer answer, const OperationFlags& flags);

private:
    // The steps in pass order; those returning bool end the pass on true.
    // One pass of the steps; true when a status answer ended it.
    bool onePass();
    void settingsStep();
    bool statusStep();
    void ackSteps();
    void storedGroupStep();
    bool blockStep();
    void namesStep();

    bool textIs(std::size_t pos, std::string_view text) const;
    // The header fields from Kind on, as DeviceFrame::headerText gives them.
    bool headerIs(std::string_view fieldsFromKind) const;
    // Only the Kind and Command bytes: the block answers' other fields are not examined.
    bool kindAndCommandAre(std::uint8_t kind, std::uint8_t command) const;
    void consume(std::size_t count);
    void resumeAfterEvent(std::uint64_t generation);

    ProtocolContext& m_ctx;
    BlockApplier& m_blocks;
    StatusPoller& m_poller;
    SendScheduler& m_sender;
};

}  // namespace ampdesk
