/*
 * Feeds the dispatcher answers in many cuts, between noise and in long random mixtures, for both
 * editions. One fixture serves a whole test, so the records are emptied between trials, the flags
 * an answer needs are set just before it is sent, and the effects are counted afterwards. A
 * wrapper around each dispatcher pass checks the size of the receive buffer before and after,
 * which makes every batch a check of the overflow rule as well. The random generators have fixed
 * seeds, so a failing trial comes back on the next run.
 */
#include <gtest/gtest.h>

#include <random>

#include "protocol_test_support.h"

namespace ampdesk {
namespace {

using namespace test;

// The answers the dispatcher knows, each with the flags it needs to be taken
// and a way to count how often it was recognised.
enum class Kind { Status, Settings, IdAck, SaveAck, Block, Names, StoredGroup };
constexpr Kind kKinds[] = {Kind::Status, Kind::Settings, Kind::IdAck,      Kind::SaveAck,
                           Kind::Block,  Kind::Names,    Kind::StoredGroup};

// The tests share a rhythm: quiet(), prepare(), one or more sends, then recognised(). The order
// matters, because quiet() also clears the records that recognised() counts.
class DispatcherRandomTest : public ::testing::TestWithParam<Edition> {
protected:
    void SetUp() override {
        f.connect();
        f.events.onDisconnect = nullptr;  // keep the line open whatever happens
        // Stands in for the link's usual call of the dispatcher. The buffer holds hex text, so a
        // batch adds two characters for each byte.
        f.link.setDispatcher([this] {
            // At most what was left (under 1000) plus this batch.
            EXPECT_LT(f.rx().size(), Dispatcher::kOverflow + 2 * m_batch);
            f.engine.Dispatch();
            EXPECT_LT(f.rx().size(), Dispatcher::kOverflow);
            // Taken after the pass, so it measures text the dispatcher chose to keep and not what
            // had just arrived.
            maxSeen = std::max(maxSeen, f.rx().size());
        });
    }

    void send(const Bytes& batch) {
        // Has to be set before the bytes are delivered, since the size check reads it during the
        // pass they set off.
        m_batch = batch.size();
        f.receive(batch);
    }

    // Every timer of the protocol off, the buffer and the records empty.
    void quiet() {
        // A poll or a resumed scan in the middle of a trial could disturb the buffer. The
        // operation flags are left alone here: collecting may still be on when the next kind is a
        // block, which is then applied live all the same.
        f.engine.stopPollingAndScan();
        f.rx().clear();
        f.view.clear();
        f.dialogs.clear();
        f.events.collected.clear();
        f.port.clearWrites();
    }

    // Returns the bytes to send and puts up the flag they need. It has to be called again for
    // every trial, because a recognised acknowledgement takes its flag down.
    Bytes prepare(Kind kind) {
        auto& flags = f.engine.flags();
        switch (kind) {
            case Kind::Status:
                return statusAnswer(0x0900, 3);
            case Kind::Settings:
                return settingsAnswer();
            case Kind::IdAck:
                flags.setIdChangeAckPending(true);
                return idChangeAck();
            case Kind::SaveAck:
                flags.setPresetSaveAckPending(true);
                return saveAck();
            case Kind::Block:
                return blockAnswer(workedExampleBlock());
            case Kind::Names:
                return namesAnswer({"one", "two"});
            case Kind::StoredGroup:
                flags.startCollecting();
                return storedGroupAnswer(3, workedExampleBlock());
        }
        return {};
    }

    // Most kinds are counted by a call or event that one recognised answer causes once. The two
    // acknowledgements are read from their flags instead: 1 means that the pending flag has been
    // taken down.
    int recognised(Kind kind) {
        switch (kind) {
            case Kind::Status:
                return static_cast<int>(f.view.named("temperature").size());
            case Kind::Settings:
                return static_cast<int>(f.view.named("lastGroup").size());
            case Kind::IdAck:
                return f.engine.flags().idChangeAckPending() ? 0 : 1;
            case Kind::SaveAck:
                return f.engine.flags().presetSaveAckPending() ? 0 : 1;
            case Kind::Block:
                return static_cast<int>(f.view.named("slider").size());
            case Kind::Names:
                return static_cast<int>(f.view.named("presetLists").size());
            case Kind::StoredGroup:
                return static_cast<int>(f.events.collected.size());
        }
        // Matches no expected count, so a kind without a case fails its test.
        return -1;
    }

    // Sends the answer in pieces cut at the given byte offsets (ascending).
    void sendCut(const Bytes& answer, const std::vector<std::size_t>& cuts) {
        // Offsets have to be distinct and lie between 1 and size - 1, or a piece would be empty.
        // Cuts {3, 10} of a 12-byte answer give pieces of 3, 7 and 2 bytes; no cuts send it whole.
        std::size_t from = 0;
        for (std::size_t to : cuts) {
            send(Bytes(answer.begin() + from, answer.begin() + to));
            from = to;
        }
        send(Bytes(answer.begin() + from, answer.end()));
    }

    ProtocolFixture f{GetParam()};
    std::size_t maxSeen = 0;

private:
    std::size_t m_batch = 0;
};

TEST_P(DispatcherRandomTest, EveryAnswerCutAtEveryByteIsRecognisedOnce) {
    for (Kind kind : kKinds) {
        // Called only for the length here; the flag it sets is set again in the loop.
        const std::size_t length = prepare(kind).size();
        for (std::size_t cut = 1; cut < length; ++cut) {
            quiet();
            const Bytes answer = prepare(kind);
            sendCut(answer, {cut});
            ASSERT_EQ(recognised(kind), 1) << "kind " << static_cast<int>(kind) << " cut " << cut;
            EXPECT_TRUE(f.rx().empty());
        }
    }
}

TEST_P(DispatcherRandomTest, AnswersInRandomPiecesBetweenNoiseAreRecognisedOnce) {
    std::mt19937 rng(20240611);
    for (int trial = 0; trial < 600; ++trial) {
        quiet();
        // Noise first, in a batch of its own: it is dropped as a whole.
        if (rng() % 2) {
            Bytes noise(1 + rng() % 200);
            for (auto& b : noise) b = static_cast<std::uint8_t>(rng());
            // The first byte is at most A4. Starting with A5 the noise could pass for the
            // beginning of the sync bytes and be kept to wait for more.
            noise[0] = static_cast<std::uint8_t>(0x00 + rng() % 0xA5);
            send(noise);
            ASSERT_TRUE(f.rx().empty());
        }
        const Kind kind = kKinds[rng() % std::size(kKinds)];
        const Bytes answer = prepare(kind);
        std::vector<std::size_t> cuts;
        const int pieces = static_cast<int>(rng() % 5);
        // Up to four cuts, so one to five pieces, none of them at the very start or end.
        for (int i = 0; i < pieces; ++i) cuts.push_back(1 + rng() % (answer.size() - 1));
        std::sort(cuts.begin(), cuts.end());
        // Two equal cuts would send an empty piece: {7, 3, 7} becomes {3, 7}.
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
        sendCut(answer, cuts);
        ASSERT_EQ(recognised(kind), 1) << "trial " << trial;
    }
}

// Nothing is said here about which answers get recognised; what counts is that the size checks
// around each pass hold under any mixture of flags, ports and broken frames.
TEST_P(DispatcherRandomTest, LongRandomStreamsNeverCrashOrGrowTheBuffer) {
    std::mt19937 rng(7);
    std::vector<Bytes> answers;
    for (Kind kind : kKinds) answers.push_back(prepare(kind));
    answers.push_back(answer(0x52, 0, 0x28, Bytes(40, 0x11)));  // a block cut short
    // Every payload byte equals a sync byte, so the sync text occurs throughout the frame and not
    // only at its start.
    answers.push_back(answer(0x52, 4, 0x29, Bytes(320, 0xA5)));
    answers.push_back(answer(0x52, 0, 0x26, Bytes(100, 0x00)));
    answers.push_back(answer(0x52, 0, 0x77, Bytes(8, 0x01)));

    auto& flags = f.engine.flags();
    for (int batch = 0; batch < 6000; ++batch) {
        // Operations come and go, with ports a search would not credit.
        if (rng() % 3 == 0)
            flags.startCollecting();
        else
            flags.stopCollecting();
        // The flags are drawn independently, which also gives combinations of several operations
        // at once.
        flags.setInitialData(rng() % 5 == 0);
        flags.setSingleSavePending(rng() % 5 == 0);
        flags.setPresetLoadPending(rng() % 4 == 0);
        flags.setIdChangeAckPending(rng() % 2 == 0);
        flags.setPresetSaveAckPending(rng() % 2 == 0);
        flags.setSearchRunning(rng() % 2 == 0);
        // Ports from -200 to 599, so negative numbers and 0 occur as well.
        f.link.CurrentPort = static_cast<int>(rng() % 800) - 200;

        Bytes bytes;
        const int parts = 1 + static_cast<int>(rng() % 4);
        for (int p = 0; p < parts; ++p) {
            switch (rng() % 4) {
                case 0: {  // random bytes, often starting like a frame
                    Bytes noise(rng() % 120);
                    for (auto& b : noise) b = static_cast<std::uint8_t>(rng());
                    // With the sync bytes in front the noise passes the first test for a frame and
                    // gets to the later steps.
                    if (rng() % 2) noise.insert(noise.begin(), {0xA5, 0xA5, 0xA5});
                    bytes = bytes + noise;
                    break;
                }
                case 1: {  // a slice of an answer
                    const Bytes& a = answers[rng() % answers.size()];
                    const std::size_t from = rng() % a.size();
                    // The end may equal the start or the answer's size: for 12 bytes and a start
                    // of 9 it is 9 to 12. The slice can therefore be empty but never runs past the
                    // end.
                    const std::size_t to = from + rng() % (a.size() - from + 1);
                    bytes.insert(bytes.end(), a.begin() + from, a.begin() + to);
                    break;
                }
                default:  // a whole answer
                    bytes = bytes + answers[rng() % answers.size()];
            }
        }
        // Noise of length 0 and empty slices can leave a batch with no bytes at all.
        if (bytes.empty()) continue;
        send(bytes);
        if (batch % 50 == 0) f.clock.advance(rng() % 700);  // let timers run now and then
    }
    // Keeps the size checks meaningful: had every text been dropped at once, they would have
    // passed without testing anything.
    EXPECT_GT(maxSeen, 600u);  // the stream did build up long texts
    EXPECT_TRUE(f.link.PortOpen());
}

INSTANTIATE_TEST_SUITE_P(BothEditions, DispatcherRandomTest,
                         ::testing::Values(Edition::A, Edition::B), editionName);

}  // namespace
}  // namespace ampdesk
