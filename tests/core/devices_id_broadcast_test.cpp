#include <gtest/gtest.h>

#include "block_codec.h"
#include "core_rig.h"
#include "edition_param.h"
#include "id_entry.h"
#include "protocol_texts.h"

namespace ampdesk::test {
namespace {

class IdAndBroadcast : public testing::TestWithParam<Edition> {
protected:
    IdAndBroadcast() { f.amplifierOn(1, 1); }

    std::vector<Written> settingsWrites() const {
        std::vector<Written> out;
        for (const auto& w : f.written)
            if (kindOf(w.bytes) == 0xA1 && commandOf(w.bytes) == 0x21) out.push_back(w);
        return out;
    }
    IdAssignmentController& ids() { return f.core->idAssignment(); }

    CoreRig f{GetParam()};
};

TEST_P(IdAndBroadcast, AssigningId5ToAmplifier1MovesTheProgramToAddress4) {
    f.connect();
    ids().Button1Click("5");
    EXPECT_EQ(f.core->engine().ids().DeviceId, 4);
    EXPECT_EQ(f.broadcast.idListIndex, 4);
    f.clock.advance(1000);
    const auto writes = settingsWrites();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(addressOf(writes[0].bytes), 0x00) << "sent to the present address";
    EXPECT_EQ(writes[0].bytes[13], 0x05);
    EXPECT_EQ(f.lineOn(1).amplifier(0).shownId(), 5);
    EXPECT_EQ(f.messages(),
              std::vector<std::string>{protocolText(ProtocolText::IdChanged, GetParam()) + "5"});
    // The polls now reach the amplifier at its new address.
    f.clock.advance(5000);
    EXPECT_EQ(f.connection.caption, "已连接 ");
    EXPECT_EQ(addressOf(f.written.back().bytes), 0x04);
}

// An amplifier that takes the new ID without acknowledging it: the next
// connection's settings write (a temperature change) is acknowledged, and
// that must not be reported as the old ID change.
TEST_P(IdAndBroadcast, AnUnacknowledgedIdChangeIsNotReportedByALaterConnection) {
    f.connect();
    f.lineOn(1).faults().dropCommand = 0x21;
    ids().Button1Click("5");
    f.clock.advance(1000);
    ASSERT_EQ(settingsWrites().size(), 1u);
    ASSERT_TRUE(f.messages().empty());
    f.clickConnect();
    f.clock.advance(2000);
    f.lineOn(1).faults().dropCommand.reset();
    f.clickConnect();
    f.clock.advance(3000);
    ASSERT_EQ(f.connection.caption, "已连接 ");
    f.core->engine().MarkSection(SendScheduler::kSettingsWrite);
    f.clock.advance(1000);
    EXPECT_EQ(settingsWrites().size(), 2u);
    EXPECT_TRUE(f.messages().empty());
}

// Edits marked before an assignment were built for the present address and
// must reach the amplifier before it moves; edits marked after it must reach
// the new address only once the amplifier has it. Each row: what was under
// way at the click, and the edits marked right after it.
TEST_P(IdAndBroadcast, EveryEditReachesTheAmplifierAcrossAnIdChange) {
    struct Edit {
        int type;
        std::uint8_t block, section;
        void (*apply)(DeviceState&);
    };
    const Edit outputGain{1, 0, 0, [](DeviceState& s) { s.Outputs[0].Gain = 77; }};
    const Edit crossover{2, 0, 1, [](DeviceState& s) { s.Outputs[0].Hpf.FreqIndex = 40; }};
    const Edit volume{SendScheduler::kMasterMain, 3, 0,
                      [](DeviceState& s) { s.Master.Volume = 151; }};
    const Edit masterBand{30, 5, 0, [](DeviceState& s) { s.Master.Bands[0].PeakGain = 139; }};
    const Edit masterCrossover{36, 4, 0, [](DeviceState& s) { s.Master.Lpf.FreqIndex = 200; }};
    struct Row {
        const char* what;
        std::vector<Edit> taken;   // the first is taken by the scan
        std::vector<Edit> queued;  // marked just before the click
        std::vector<Edit> after;   // marked just after it
    };
    const std::vector<Row> rows = {
        {"a low and a high type queued", {}, {outputGain, masterBand}, {}},
        {"a message taken, more queued", {volume}, {outputGain, masterCrossover}, {}},
        {"low and high types marked after", {}, {}, {outputGain, masterBand}},
        {"before and after", {masterBand}, {crossover}, {outputGain, masterCrossover}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        CoreRig d(GetParam());
        auto& amp = d.amplifierOn(1, 1);
        d.connect();
        auto mark = [&](const Edit& e) {
            e.apply(d.core->state());
            d.core->engine().MarkSection(e.type);
        };
        for (const auto& e : row.taken) mark(e);
        d.clock.advance(20);
        for (const auto& e : row.queued) mark(e);
        d.core->idAssignment().Button1Click("5");
        for (const auto& e : row.after) mark(e);
        d.clock.advance(5000);

        EXPECT_EQ(amp.shownId(), 5);
        EXPECT_EQ(d.connection.caption, "已连接 ") << "the amplifier answers at its new address";
        std::vector<Edit> all = row.taken;
        all.insert(all.end(), row.queued.begin(), row.queued.end());
        all.insert(all.end(), row.after.begin(), row.after.end());
        for (const auto& e : all) {
            const auto offset = VirtualAmplifier::sectionOffset(e.block, e.section);
            const auto want = BlockCodec::EncodeSection(d.core->state(), e.block, e.section);
            EXPECT_TRUE(std::equal(want.begin(), want.end(),
                                   amp.liveBlock().begin() + static_cast<std::ptrdiff_t>(*offset)))
                << "the edit of type " << e.type << " was lost";
        }
    }
}

// A poll's answer still under way when the ID is assigned comes in first;
// arriving in one batch with the acknowledgement it would leave that behind
// for the next poll to wipe, and the ID change would go unreported.
TEST_P(IdAndBroadcast, AnIdAssignedWhileAPollIsAnsweredIsReported) {
    f.connect();
    for (int guard = 0; guard < 600; ++guard) {
        f.clock.advance(1);
        const auto& last = f.written.back();
        if (commandOf(last.bytes) == 0x2B && last.at == f.clock.now()) break;
    }
    ASSERT_EQ(commandOf(f.written.back().bytes), 0x2B);
    ids().Button1Click("5");
    f.clock.advance(1000);
    EXPECT_EQ(f.lineOn(1).amplifier(0).shownId(), 5);
    EXPECT_EQ(f.messages(),
              std::vector<std::string>{protocolText(ProtocolText::IdChanged, GetParam()) + "5"});
}

// A settings write echoes the amplifier's last settings answer and carries
// the ID: it goes out only with settings read on this connection.
TEST_P(IdAndBroadcast, SettingsWritesNeedSettingsReadOnThisConnection) {
    const auto refusedInBroadcast =
        protocolText(ProtocolText::SettingsWriteInBroadcast, GetParam());
    const auto notReadYet = protocolText(ProtocolText::SettingsNotReadYet, GetParam());

    // Broadcast: nobody answers the settings request, and every amplifier
    // on the line would take the same ID.
    {
        CoreRig d(GetParam());
        d.amplifierOn(1, 1);
        d.amplifierOn(1, 2);
        d.finishStartup();
        d.core->idAssignment().RzButton8Click();
        d.dialogs.clear();
        d.clickConnect();
        d.clock.advance(2000);
        d.dialogs.answerYes(true);
        d.clickConnect();
        d.clock.advance(100);
        d.written.clear();
        d.core->idAssignment().Button1Click("7");
        if (GetParam() == Edition::B) d.core->master().RzComboBox9Change(3);
        d.clock.advance(2000);
        for (const auto& w : d.written)
            EXPECT_FALSE(kindOf(w.bytes) == 0xA1 && commandOf(w.bytes) == 0x21)
                << "settings written";
        EXPECT_EQ(d.lineOn(1).amplifier(0).shownId(), 1);
        EXPECT_EQ(d.lineOn(1).amplifier(1).shownId(), 2);
        const std::vector<std::string> expected(GetParam() == Edition::B ? 2 : 1,
                                                refusedInBroadcast);
        EXPECT_EQ(d.messages(), expected);
        EXPECT_FALSE(d.core->engine().flags().idChangeAckPending());
    }
    // Settings read from one amplifier are not written into the next one,
    // whose settings answer is lost; once it answers, a retry goes through.
    {
        CoreRig d(GetParam());
        auto& one = d.amplifierOn(1, 1);
        one.setSettingsBytes({0x5A, 0xC3});
        auto& two = d.amplifierOn(1, 2);
        two.setSettingsBytes({0x01, 0x02});
        d.connect();
        d.clickConnect();
        d.clock.advance(2000);
        d.lineOn(1).faults().dropCommand = 0x21;
        d.chooseId(2);
        d.clickConnect();
        d.clock.advance(3000);
        ASSERT_EQ(d.connection.caption, "已连接 ");
        d.dialogs.clear();
        d.written.clear();
        d.core->idAssignment().Button1Click("9");
        d.clock.advance(1000);
        EXPECT_EQ(d.messages(), std::vector<std::string>{notReadYet});
        EXPECT_EQ(two.shownId(), 2);
        EXPECT_EQ(d.core->engine().ids().DeviceId, 1) << "the program stays at the address";
        EXPECT_EQ(d.connection.assignedIdText, "2");

        d.lineOn(1).faults().dropCommand.reset();
        d.core->engine().MarkSettingsRequest();
        d.clock.advance(1500);
        d.dialogs.clear();
        d.core->idAssignment().Button1Click("9");
        d.clock.advance(2000);
        EXPECT_EQ(two.shownId(), 9);
        EXPECT_EQ(two.settingsBytes(), (std::array<std::uint8_t, 2>{0x01, 0x02}))
            << "its own settings, echoed";
        EXPECT_EQ(one.shownId(), 1);
    }
}

TEST_P(IdAndBroadcast, OutOfRangeOrNonNumericIdsAreRefused) {
    f.connect();
    for (const char* text : {"0", "256", "", "12a"}) {
        f.dialogs.clear();
        f.connection.assignedIdText = text;
        ids().Button1Click(text);
        EXPECT_EQ(f.messages(), std::vector<std::string>{f.text(DevicesText::IdOutOfRange)})
            << text;
        EXPECT_EQ(f.connection.assignedIdText, "1") << "the present ID comes back";
    }
    f.clock.advance(1000);
    EXPECT_TRUE(settingsWrites().empty());
    EXPECT_FALSE(f.core->engine().flags().idChangeAckPending());
}

TEST_P(IdAndBroadcast, AssigningWhileDisconnectedSaysSo) {
    f.finishStartup();
    ids().Button1Click("5");
    EXPECT_EQ(f.messages(), std::vector<std::string>{f.text(DevicesText::IdNotConnected)});
    EXPECT_EQ(f.core->engine().ids().DeviceId, 0);
}

TEST_P(IdAndBroadcast, KeyFilterTakesDigitsBackspaceAndEnter) {
    EXPECT_EQ(IdEntry::filterKey(U'7'), IdEntry::KeyAction::Pass);
    EXPECT_EQ(IdEntry::filterKey(U'\b'), IdEntry::KeyAction::Pass);
    EXPECT_EQ(IdEntry::filterKey(U'\r'), IdEntry::KeyAction::Confirm);
    EXPECT_EQ(IdEntry::filterKey(U'a'), IdEntry::KeyAction::Discard);
}

TEST_P(IdAndBroadcast, BroadcastOnAndOffRestoresTheChosenId) {
    f.finishStartup();
    f.chooseId(7);
    ids().RzButton8Click();
    EXPECT_EQ(f.core->engine().ids().DeviceId, 255);
    EXPECT_TRUE(f.broadcast.broadcastLit);
    EXPECT_TRUE(f.broadcast.broadcastLayout);
    ids().RzButton8Click();
    EXPECT_EQ(f.core->engine().ids().DeviceId, 6);
    EXPECT_EQ(f.broadcast.idListIndex, 6);
    EXPECT_FALSE(f.broadcast.broadcastLit);
    EXPECT_FALSE(f.broadcast.broadcastLayout);
    EXPECT_EQ(f.messages(), (std::vector<std::string>{f.text(DevicesText::BroadcastOn),
                                                      f.text(DevicesText::BroadcastOff)}));
}

TEST_P(IdAndBroadcast, BroadcastIsRefusedWhileConnected) {
    f.connect();
    ids().RzButton8Click();
    EXPECT_EQ(f.messages(),
              std::vector<std::string>{f.text(DevicesText::BroadcastNeedsDisconnect)});
    EXPECT_FALSE(f.broadcast.broadcastLit);
    EXPECT_FALSE(ids().broadcastOn());
    EXPECT_EQ(f.core->engine().ids().DeviceId, 0);
}

INSTANTIATE_TEST_SUITE_P(Editions, IdAndBroadcast, testing::Values(Edition::A, Edition::B),
                         editionName);

}  // namespace
}  // namespace ampdesk::test
