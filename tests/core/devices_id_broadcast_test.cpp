#include <gtest/gtest.h>

#include "devices_desk_fixture.h"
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

    DeskFixture f{GetParam()};
};

TEST_P(IdAndBroadcast, AssigningId5ToAmplifier1MovesTheProgramToAddress4) {
    f.connect();
    ids().Button1Click("5");
    EXPECT_EQ(f.core->engine().ids().DeviceId, 4);
    EXPECT_EQ(f.views.idListIndex, 4);
    f.clock.advance(1000);
    const auto writes = settingsWrites();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(addressOf(writes[0].bytes), 0x00) << "sent to the present address";
    EXPECT_EQ(writes[0].bytes[13], 0x05);
    EXPECT_EQ(f.line(1).amplifier(0).shownId(), 5);
    EXPECT_EQ(f.messages(),
              std::vector<std::string>{protocolText(ProtocolText::IdChanged, GetParam()) + "5"});
    // The polls now reach the amplifier at its new address.
    f.clock.advance(5000);
    EXPECT_EQ(f.views.caption, "已连接 ");
    EXPECT_EQ(addressOf(f.written.back().bytes), 0x04);
}

// An amplifier that takes the new ID without acknowledging it: the next
// connection's settings write (a temperature change) is acknowledged, and
// that must not be reported as the old ID change.
TEST_P(IdAndBroadcast, AnUnacknowledgedIdChangeIsNotReportedByALaterConnection) {
    f.connect();
    f.line(1).faults().dropCommand = 0x21;
    ids().Button1Click("5");
    f.clock.advance(1000);
    ASSERT_EQ(settingsWrites().size(), 1u);
    ASSERT_TRUE(f.messages().empty());
    f.clickConnect();
    f.clock.advance(2000);
    f.line(1).faults().dropCommand.reset();
    f.clickConnect();
    f.clock.advance(3000);
    ASSERT_EQ(f.views.caption, "已连接 ");
    f.core->engine().MarkSection(SendScheduler::kSettingsWrite);
    f.clock.advance(1000);
    EXPECT_EQ(settingsWrites().size(), 2u);
    EXPECT_TRUE(f.messages().empty());
}

TEST_P(IdAndBroadcast, OutOfRangeOrNonNumericIdsAreRefused) {
    f.connect();
    for (const char* text : {"0", "256", "", "12a"}) {
        f.dialogs.clear();
        f.views.assignedIdText = text;
        ids().Button1Click(text);
        EXPECT_EQ(f.messages(), std::vector<std::string>{f.text(DevicesText::IdOutOfRange)})
            << text;
        EXPECT_EQ(f.views.assignedIdText, "1") << "the present ID comes back";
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
    EXPECT_EQ(IdAssignmentController::RzEdit2KeyPress(U'7'), IdEntry::KeyAction::Pass);
    EXPECT_EQ(IdAssignmentController::RzEdit2KeyPress(U'\b'), IdEntry::KeyAction::Pass);
    EXPECT_EQ(IdAssignmentController::RzEdit2KeyPress(U'\r'), IdEntry::KeyAction::Confirm);
    EXPECT_EQ(IdAssignmentController::RzEdit2KeyPress(U'a'), IdEntry::KeyAction::Discard);
}

TEST_P(IdAndBroadcast, BroadcastOnAndOffRestoresTheChosenId) {
    f.finishStartup();
    f.chooseId(7);
    ids().RzButton8Click();
    EXPECT_EQ(f.core->engine().ids().DeviceId, 255);
    EXPECT_TRUE(f.views.broadcastLit);
    EXPECT_TRUE(f.views.broadcastLayout);
    ids().RzButton8Click();
    EXPECT_EQ(f.core->engine().ids().DeviceId, 6);
    EXPECT_EQ(f.views.idListIndex, 6);
    EXPECT_FALSE(f.views.broadcastLit);
    EXPECT_FALSE(f.views.broadcastLayout);
    EXPECT_EQ(f.messages(), (std::vector<std::string>{f.text(DevicesText::BroadcastOn),
                                                      f.text(DevicesText::BroadcastOff)}));
}

TEST_P(IdAndBroadcast, BroadcastIsRefusedWhileConnected) {
    f.connect();
    ids().RzButton8Click();
    EXPECT_EQ(f.messages(),
              std::vector<std::string>{f.text(DevicesText::BroadcastNeedsDisconnect)});
    EXPECT_FALSE(f.views.broadcastLit);
    EXPECT_FALSE(ids().broadcastOn());
    EXPECT_EQ(f.core->engine().ids().DeviceId, 0);
}

INSTANTIATE_TEST_SUITE_P(Editions, IdAndBroadcast, testing::Values(Edition::A, Edition::B),
                         editionName);

}  // namespace
}  // namespace ampdesk::test
