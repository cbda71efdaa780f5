// Answers that come in pieces, as they do through a device server: every
// answer of the catalogue, cut anywhere, the pieces apart by up to 300 ms,
// is recognised once, and nothing of it is left behind.

#include <gtest/gtest.h>

#include <functional>

#include "protocol_test_support.h"

namespace ampdesk {
namespace {

using namespace test;

// One row of the catalogue: the bytes to send, the state the engine must be in to take them, and a
// count of how often it did.
struct Answer {
    const char* name;
    Bytes bytes;
    std::function<void(ProtocolFixture&)> expect;  // sets the flag it needs
    std::function<int(const ProtocolFixture&)> seen;
};

std::vector<Answer> catalogue() {
    const Bytes block = workedExampleBlock();
    // Counts the recorded view calls of one name. The pointer is captured by copy and stays valid
    // because the callers pass string literals.
    auto count = [](const char* call) {
        return [call](const ProtocolFixture& f) {
            return static_cast<int>(f.view.named(call).size());
        };
    };
    // For answers that are recognised without any operation in progress.
    auto none = [](ProtocolFixture&) {};
    return {
        {"status", statusAnswer(0x045B, 6), none, count("temperature")},
        {"settings", settingsAnswer(), none, count("lastGroup")},
        {"ID change acknowledged", idChangeAck(),
         [](ProtocolFixture& f) { f.engine.flags().setIdChangeAckPending(true); },
         count("event idAck")},
        {"preset saved", saveAck(),
         [](ProtocolFixture& f) { f.engine.flags().setPresetSaveAckPending(true); },
         count("event saveAck")},
        {"live block", blockAnswer(block), none, count("applying block")},
        {"block for a file", blockAnswer(block),
         [](ProtocolFixture& f) { f.engine.flags().setSingleSavePending(true); },
         count("event forFile")},
        {"preset loaded", blockAnswer(block),
         [](ProtocolFixture& f) { f.engine.flags().setPresetLoadPending(true); },
         count("event presetLoad")},
        {"stored group", storedGroupAnswer(3, block),
         [](ProtocolFixture& f) { f.engine.flags().startCollecting(); },
         [](const ProtocolFixture& f) { return static_cast<int>(f.events.collected.size()); }},
        {"names", namesAnswer({"Usr0:a", "Usr1:b"}), none, count("event names")},
    };
}

TEST(DispatcherPieces, EveryAnswerCutAnywhereIsRecognisedOnce) {
    for (const auto& answer : catalogue()) {
        for (int gapMs : {120, 300}) {
            // The cut runs from 1 to size - 1, so neither piece is empty. A block answer of 332
            // bytes gives 331 cuts for each gap.
            for (std::size_t cut = 1; cut < answer.bytes.size(); ++cut) {
                // A new fixture for each cut, so no flag, timer or recorded call of the previous
                // cut can be counted again.
                ProtocolFixture f;
                f.connect();
                answer.expect(f);
                f.receive(Bytes(answer.bytes.begin(), answer.bytes.begin() + cut));
                // The time the link gathers bytes counts as part of the gap, so the clock moves by
                // the gap less that time.
                f.clock.advance(gapMs - SerialLink::kGatherMs);
                f.receive(Bytes(answer.bytes.begin() + cut, answer.bytes.end()));
                // Time for whatever is still timed to happen, so that a second recognition or a
                // late message would be seen too.
                f.clock.advance(1000);
                ASSERT_EQ(answer.seen(f), 1) << answer.name << " cut at " << cut << ", " << gapMs;
                ASSERT_TRUE(f.rx().empty()) << answer.name << " cut at " << cut;
                ASSERT_TRUE(f.dialogs.messages().empty()) << answer.name << " cut at " << cut;
            }
        }
    }
}

// The hardest case for keeping an unfinished answer: a pass may run after every byte, and the 332
// bytes of a block take nearly 100 seconds of virtual time to arrive.
TEST(DispatcherPieces, EveryAnswerByteByByteWithLongGaps) {
    for (const auto& answer : catalogue()) {
        ProtocolFixture f;
        f.connect();
        answer.expect(f);
        for (std::uint8_t b : answer.bytes) {
            f.receive({b});
            f.clock.advance(300 - SerialLink::kGatherMs);
        }
        EXPECT_EQ(answer.seen(f), 1) << answer.name;
        EXPECT_TRUE(f.rx().empty()) << answer.name;
    }
}

}  // namespace
}  // namespace ampdesk
