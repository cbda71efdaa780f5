/*
 * Describes what one dispatcher pass does with the text in the receive buffer: which answers it
 * takes, in which order, what it leaves for later and when it clears everything. Bytes given to
 * the fixture go through the link into that buffer as hex text, and the results are read from the
 * recorded view calls, events, writes, flags and timers. Flags of the operation in progress decide
 * where a block or a stored group goes. Timers matter too, since polling and sending resume only
 * when an exchange is complete. Each test runs for both editions.
 */
#include <gtest/gtest.h>

#include "protocol_test_support.h"

namespace ampdesk {
namespace {

using namespace test;

class DispatcherTest : public ::testing::TestWithParam<Edition> {
protected:
    void SetUp() override { f.connect(); }
    bool editionA() const { return GetParam() == Edition::A; }
    bool running(const char* timer) const { return f.clock.isRunning(timer); }

    ProtocolFixture f{GetParam()};
};

using Strings = std::vector<std::string>;

// A status answer has 20 bytes, 40 characters. The first nine bytes end within the header, so
// nothing can be shown yet and the text has to stay for the second batch to complete it.
TEST_P(DispatcherTest, StatusSplitEighteenThenTwentyTwoCharacters) {
    const Bytes status = statusAnswer(0x045B, 6);
    f.receive(Bytes(status.begin(), status.begin() + 9));
    EXPECT_EQ(f.rx(), toHex(Bytes(status.begin(), status.begin() + 9)));
    EXPECT_FALSE(f.view.has("temperature"));
    f.receive(Bytes(status.begin() + 9, status.end()));
    EXPECT_EQ(f.view.named("temperature"), Strings{"temperature >=70 °C"});
    EXPECT_EQ(f.view.named("attenuation"), Strings{"attenuation 6 dB"});
    EXPECT_TRUE(f.rx().empty());
}

TEST_P(DispatcherTest, SettingsThenStatusInOneBatchAreBothHandled) {
    f.receive(settingsAnswer() + statusAnswer());
    EXPECT_TRUE(f.view.has("lastGroup"));
    EXPECT_TRUE(f.view.has("temperature"));
    EXPECT_TRUE(f.rx().empty());
}

// Left for a later pass, an answer behind a status answer would be cleared by
// the next poll: a save would then never be confirmed.
TEST_P(DispatcherTest, WhatComesBehindAStatusInTheSameBatchIsHandledAtOnce) {
    f.receive(statusAnswer() + settingsAnswer());
    EXPECT_TRUE(f.view.has("temperature"));
    EXPECT_TRUE(f.view.has("lastGroup"));
    EXPECT_TRUE(f.rx().empty());

    f.engine.flags().setPresetSaveAckPending(true);
    // A second status goes in front, which is why two temperatures are counted below: one from the
    // first batch and one from this.
    f.receive(statusAnswer() + saveAck());
    f.clock.advance(10);
    EXPECT_EQ(f.view.named("event"), Strings{"event saveAck"});
    EXPECT_EQ(f.view.named("temperature").size(), 2u);
    EXPECT_TRUE(f.rx().empty());

    // Behind it, the start of an answer still waits for the rest.
    const Bytes status = statusAnswer();
    f.receive(statusAnswer() + Bytes(status.begin(), status.begin() + 9));
    EXPECT_EQ(f.rx(), toHex(Bytes(status.begin(), status.begin() + 9)));
}

TEST_P(DispatcherTest, AcknowledgementThenStoredGroupInOneBatch) {
    f.engine.flags().startCollecting();
    const Bytes group = storedGroupAnswer(1, workedExampleBlock());
    // The acknowledgement is removed although nobody waits for it; left at the front, it would
    // keep the stored group from being reached.
    f.receive(idChangeAck() + group);
    EXPECT_EQ(f.events.collected, Strings{toHex(group)});
    EXPECT_TRUE(f.rx().empty());
    EXPECT_FALSE(f.view.has("event idAck"));  // no ID change was pending

    // Followed by a status instead: the status step came earlier in the pass.
    f.receive(saveAck() + statusAnswer());
    // The status stays whole in the buffer, not shown and not lost, until another pass looks at
    // it.
    EXPECT_EQ(f.rx(), toHex(statusAnswer()));
    EXPECT_FALSE(f.view.has("temperature"));
}

// The messages that follow are their controllers' (see the core's tests).
TEST_P(DispatcherTest, AcknowledgementsAreReportedOnlyWhenPending) {
    f.engine.ids().ShownId = 5;
    f.engine.flags().setIdChangeAckPending(true);
    f.receive(idChangeAck());
    // The flag is down as soon as the batch has been handled, so a repeated acknowledgement finds
    // nothing pending.
    EXPECT_FALSE(f.engine.flags().idChangeAckPending());
    f.clock.advance(10);
    f.engine.flags().setPresetSaveAckPending(true);
    f.receive(saveAck());
    f.clock.advance(10);
    // Still taken out of the buffer, but it adds no second event.
    f.receive(saveAck());  // nothing pending any more
    f.clock.advance(50);
    EXPECT_TRUE(f.rx().empty());
    EXPECT_EQ(f.view.named("event"), (Strings{"event idAck", "event saveAck"}));
}

TEST_P(DispatcherTest, NoiseAndOverflowClearTheBuffer) {
    // Only two sync bytes before the 00, so the text cannot be the start of an answer. The whole
    // buffer is dropped, including the good status behind it.
    f.receive(hex("A5 A5 00 52 00 2B 00 00 08") + statusAnswer());
    EXPECT_TRUE(f.rx().empty());
    EXPECT_FALSE(f.view.has("temperature"));

    // Unrecognised but well-formed frames stay and hide what follows ...
    const Bytes unknown = answer(0x52, 0, 0x33);  // 12 bytes
    Bytes many;
    // Each frame is 24 characters, and 41 of them stay just under the limit. The status adds 40,
    // which makes 1024, so it is cleared together with them.
    for (int i = 0; i < 41; ++i) many = many + unknown;  // 984 characters
    f.receive(many);
    EXPECT_EQ(f.rx().size(), 984u);
    f.receive(statusAnswer());
    // ... until the buffer reaches 1000 characters.
    EXPECT_TRUE(f.rx().empty());
    EXPECT_FALSE(f.view.has("temperature"));
    // After the clearing the next answer is read normally: the overflow costs the texts in the
    // buffer and nothing later.
    f.receive(statusAnswer());
    EXPECT_TRUE(f.view.has("temperature"));

    // 984 and 16 characters make exactly 1000, which shows that the limit itself already counts as
    // overflow.
    Bytes exactly = many + hex("A5 A5 A5 00 52 00 33 00");  // 1000 characters
    f.receive(exactly);
    EXPECT_TRUE(f.rx().empty());
}

TEST_P(DispatcherTest, StartOfTheSyncBytesWaitsForTheRest) {
    const Bytes status = statusAnswer(0x13FE);
    // Two bytes are too few to tell noise from an answer. Text that agrees with the sync bytes as
    // far as it goes is kept, unlike the noise in the test above.
    f.receive(Bytes(status.begin(), status.begin() + 2));
    EXPECT_EQ(f.rx(), "A5A5");
    f.receive(Bytes(status.begin() + 2, status.end()));
    EXPECT_EQ(f.view.named("temperature"), Strings{"temperature <=10 °C"});
}

TEST_P(DispatcherTest, TwentiethStoredGroupEndsTheCollectionAndATwentyFirstStays) {
    auto& flags = f.engine.flags();
    flags.startCollecting();
    // Until the last group arrives nothing is reported and polling stays off; only the counter and
    // the collected texts grow.
    for (int g = 1; g <= 19; ++g) f.receive(storedGroupAnswer(g, workedExampleBlock()));
    EXPECT_TRUE(f.view.texts().empty());
    EXPECT_EQ(flags.collectedBlocks(), 19);
    EXPECT_FALSE(running("Timer1"));
    f.receive(storedGroupAnswer(20, workedExampleBlock()));
    // The twentieth group resets the counter and restarts both timers in the same pass, so the
    // collection needs no separate step to end it.
    EXPECT_FALSE(flags.collecting());
    EXPECT_EQ(flags.collectedBlocks(), 0);
    EXPECT_EQ(f.events.collected.size(), 20u);
    EXPECT_TRUE(running("Timer1"));
    EXPECT_TRUE(running("sendTimer"));
    EXPECT_EQ(f.view.texts(), (Strings{"event collected"}));

    // A poll would clear the buffer, and with it the late group that is looked for below.
    f.clock.timer("Timer1")->stop();
    const Bytes late = storedGroupAnswer(21, workedExampleBlock());
    f.receive(late);
    // Collecting is over, so the frame is left untouched instead of being added as a twenty-first
    // group.
    EXPECT_EQ(f.rx(), toHex(late));
    EXPECT_EQ(f.events.collected.size(), 20u);
}

// With both flags up a block serves the initial data only. The file save stays pending and needs a
// block of its own, and the text remains in the buffer for whoever handles the held block.
TEST_P(DispatcherTest, InitialDataWinsOverSingleSave) {
    auto& flags = f.engine.flags();
    flags.setInitialData(true);
    flags.setSingleSavePending(true);
    const Bytes block = blockAnswer(workedExampleBlock());
    f.receive(block);
    EXPECT_FALSE(flags.initialData());
    EXPECT_TRUE(flags.singleSavePending());
    EXPECT_EQ(f.events.held, toHex(block));
    EXPECT_EQ(f.rx(), toHex(block));  // held, not consumed
    EXPECT_EQ(f.view.texts(), (Strings{"event block", "event held"}));
}

TEST_P(DispatcherTest, SingleSaveGoesToAFileNotToTheViews) {
    f.engine.flags().setSingleSavePending(true);
    const Bytes block = blockAnswer(workedExampleBlock());
    // The status behind the block goes with the buffer: it is empty afterwards, yet no temperature
    // appears among the recorded calls.
    f.receive(block + statusAnswer());
    EXPECT_FALSE(f.engine.flags().singleSavePending());
    EXPECT_TRUE(f.rx().empty());
    EXPECT_TRUE(running("Timer1"));
    EXPECT_TRUE(running("sendTimer"));
    // 664 is the length of the frame's text, two characters for each of its 332 bytes, so the file
    // gets the whole frame and not just the payload.
    EXPECT_EQ(f.view.texts(), (Strings{"event block", "event forFile 664"}));
}

TEST_P(DispatcherTest, LiveBlockThenNamesCompleteTheHandshake) {
    // Started by hand to show that the first part of an answer is enough to stop it; the block
    // need not be complete.
    f.clock.timer("chcon")->start();
    const Bytes block = blockAnswer(workedExampleBlock());
    f.receive(Bytes(block.begin(), block.begin() + 100));
    EXPECT_FALSE(running("chcon"));
    EXPECT_FALSE(f.view.has("event"));
    f.receive(Bytes(block.begin() + 100, block.end()));
    EXPECT_EQ(f.view.named("event"), Strings{"event block"});
    EXPECT_TRUE(f.view.has("disableLists"));
    // The block makes the engine ask for the names at once. Polling stays off until they have
    // come, so no poll gets between request and answer.
    EXPECT_EQ(f.takeWrites(), std::vector<Bytes>{hex("A5 A5 A5 00 A2 00 26 00 00 00 84 AA")});
    EXPECT_FALSE(running("Timer1"));

    std::vector<std::string> names(20);
    names[0] = "Stage";
    // The length is given because the text holds a zero byte at which a plain literal would end.
    // The lists show the name up to that byte, while the engine keeps all 20 bytes of the field:
    // these 7 and 13 zeros.
    names[4] = std::string("Bar\0xyz", 7);
    // 19 characters leave one zero byte in the 20-byte field, and the name is still shown in full.
    names[7] = "Nineteen characters";
    f.receive(namesAnswer(names));
    EXPECT_EQ(f.view.named("event"), (Strings{"event block", "event names"}));
    EXPECT_EQ(f.view.named("presetLists"),
              Strings{"presetLists Usr0:Stage|Usr1:|Usr2:|Usr3:|Pre4:Bar|Pre5:|Pre6:|"
                      "Pre7:Nineteen characters"});
    EXPECT_EQ(f.engine.presetNames()[4], std::string("Bar\0xyz", 7) + std::string(13, '\0'));
    EXPECT_TRUE(f.engine.sender().pending(SendScheduler::kSettingsRequest));
    EXPECT_TRUE(running("Timer1"));
    EXPECT_TRUE(running("sendTimer"));
    // The settings request goes out before the first poll.
    f.clock.advance(10 + 200);
    EXPECT_EQ(f.takeWrites(), std::vector<Bytes>{DeviceFrame::settingsRequest(0).bytes()});
}

// Unlike a live block, the answer to a preset load sends nothing by itself. The settings request
// is only marked as pending, and the timers start at once because no names are awaited.
TEST_P(DispatcherTest, PresetLoadAnswerAsksForSettingsAndNoNames) {
    auto& flags = f.engine.flags();
    flags.setPresetLoadPending(true);
    f.receive(blockAnswer(workedExampleBlock()));
    EXPECT_FALSE(flags.presetLoadPending());
    EXPECT_TRUE(f.engine.sender().pending(SendScheduler::kSettingsRequest));
    EXPECT_TRUE(running("Timer1"));
    EXPECT_TRUE(running("sendTimer"));
    const auto texts = f.view.texts();
    EXPECT_EQ(texts.front(), "event block");
    // Only the ends of the list are compared; what lies between are the updates that applying the
    // block makes.
    EXPECT_EQ(Strings(texts.end() - 2, texts.end()), (Strings{"disableLists", "event presetLoad"}));
    EXPECT_TRUE(f.port.writes().empty());
}

// Which of them count as hits is the search's (SearchHitTable::markAnswer).
TEST_P(DispatcherTest, StatusAnswersReachARunningSearchWhateverThePort) {
    auto& flags = f.engine.flags();
    f.receive(statusAnswer());
    EXPECT_EQ(f.events.statusAnswers, 0);
    flags.setSearchRunning(true);
    // Negative, zero, very large and repeated ports: the dispatcher passes every answer on and
    // neither checks the port nor drops duplicates.
    for (int port : {3, -1, 0, 256, 100000, 3}) {
        f.link.CurrentPort = port;
        f.receive(statusAnswer());
    }
    EXPECT_EQ(f.events.statusAnswers, 6);
    // Still shown as an ordinary status.
    EXPECT_EQ(f.view.named("temperature").size(), 7u);
}

// Every operation's flag against both answers whose way depends on it: what
// the pass does shows which way the answer went.
TEST_P(DispatcherTest, RoutingByTheOperationInProgress) {
    using Route = Dispatcher::Route;
    using Answer = Dispatcher::Answer;
    // The value is used in the trace below, where the tens are the operation: 20 and up is
    // PresetLoad.
    enum class Op { InitialData, SingleSave, PresetLoad, Collecting, None };
    struct Case {
        Op op;
        Answer answer;
        Route route;
    } cases[] = {
        {Op::InitialData, Answer::ParameterBlock, Route::HoldForInitialData},
        {Op::SingleSave, Answer::ParameterBlock, Route::SaveToFile},
        {Op::PresetLoad, Answer::ParameterBlock, Route::ApplyPresetLoad},
        {Op::Collecting, Answer::ParameterBlock, Route::ApplyLive},
        {Op::None, Answer::ParameterBlock, Route::ApplyLive},
        {Op::InitialData, Answer::StoredGroup, Route::Leave},
        {Op::SingleSave, Answer::StoredGroup, Route::Leave},
        {Op::PresetLoad, Answer::StoredGroup, Route::Leave},
        {Op::Collecting, Answer::StoredGroup, Route::Collect},
        {Op::None, Answer::StoredGroup, Route::Leave},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.op) * 10 + static_cast<int>(c.answer));
        // A fixture of its own for each case, so that a flag or a frame left in the buffer does
        // not reach the next one.
        ProtocolFixture g(GetParam());
        g.connect();
        auto& flags = g.engine.flags();
        switch (c.op) {
            case Op::InitialData:
                flags.setInitialData(true);
                break;
            case Op::SingleSave:
                flags.setSingleSavePending(true);
                break;
            case Op::PresetLoad:
                flags.setPresetLoadPending(true);
                break;
            case Op::Collecting:
                flags.startCollecting();
                break;
            case Op::None:
                break;
        }
        // Asked before the frame is received, because handling the frame takes down some of the
        // flags the route depends on.
        EXPECT_EQ(Dispatcher::routeOf(c.answer, flags), c.route);
        const Bytes frame = c.answer == Answer::ParameterBlock
                                ? blockAnswer(workedExampleBlock())
                                : storedGroupAnswer(4, workedExampleBlock());
        g.receive(frame);
        const auto writes = g.takeWrites();
        // A names request tells a live block from a preset load, which applies the block too but
        // asks for no names.
        const bool namesAsked = writes == std::vector<Bytes>{DeviceFrame::namesRequest(0).bytes()};
        // Stays like this when none of the signs below is found, which is the expected result for
        // a frame that nobody wants.
        Route seen = Route::Leave;
        if (g.view.has("event held"))
            seen = Route::HoldForInitialData;
        else if (g.view.has("event forFile"))
            seen = Route::SaveToFile;
        else if (g.view.has("event presetLoad"))
            seen = Route::ApplyPresetLoad;
        else if (namesAsked && g.view.has("slider"))
            seen = Route::ApplyLive;
        else if (g.events.collected.size() == 1)
            seen = Route::Collect;
        EXPECT_EQ(seen, c.route);
        if (c.route == Route::Leave) {
            // Leaving a frame means that all of its text is still there, not merely that nothing
            // was reported.
            EXPECT_EQ(g.rx(), toHex(frame));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothEditions, DispatcherTest, ::testing::Values(Edition::A, Edition::B),
                         editionName);

}  // namespace
}  // namespace ampdesk
