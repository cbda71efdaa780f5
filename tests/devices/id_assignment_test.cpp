/*
 * Checks how a typed or listed amplifier ID becomes a wire address, and how broadcast mode
 * suspends that link. The shown ID runs from 1 to 255 and the address is one less, which leaves
 * 255 as the broadcast address. IdAssignment::plan and BroadcastMode::toggle return the ids to use
 * afterwards, and the tests feed one result into the next call or copy it into a protocol engine.
 * The engine tests then compare the plan with the settings frame that the send scheduler really
 * builds, so the two must agree on both the address and the new ID.
 */
#include <gtest/gtest.h>

#include "../protocol/protocol_test_support.h"
#include "broadcast_mode.h"
#include "id_assignment.h"
#include "id_entry.h"

namespace ampdesk {
namespace {

using test::Bytes;
using test::hex;

// Carriage return (13) confirms, while line feed (10) is dropped. Backspace (8) passes, but delete
// (127) does not. '/' and ':' are the characters just before '0' and just after '9', so they catch
// a digit range that is one too wide at either end.
TEST(IdEntry, OnlyDigitsBackspaceAndEnterGetThrough) {
    struct Case {
        char32_t key;
        IdEntry::KeyAction action;
    };
    const Case cases[] = {
        {U'0', IdEntry::KeyAction::Pass},     {U'5', IdEntry::KeyAction::Pass},
        {U'9', IdEntry::KeyAction::Pass},     {8, IdEntry::KeyAction::Pass},
        {13, IdEntry::KeyAction::Confirm},    {10, IdEntry::KeyAction::Discard},
        {U'a', IdEntry::KeyAction::Discard},  {U'-', IdEntry::KeyAction::Discard},
        {U'+', IdEntry::KeyAction::Discard},  {U' ', IdEntry::KeyAction::Discard},
        {U'/', IdEntry::KeyAction::Discard},  {U':', IdEntry::KeyAction::Discard},
        {127, IdEntry::KeyAction::Discard},   {0, IdEntry::KeyAction::Discard},
        {U'５', IdEntry::KeyAction::Discard},  // full-width digit
        {U'设', IdEntry::KeyAction::Discard},
    };
    // The key is printed as a number because several of the cases are control characters that
    // would not be readable in a failure message.
    for (const auto& c : cases)
        EXPECT_EQ(IdEntry::filterKey(c.key), c.action) << static_cast<std::uint32_t>(c.key);
}

// The parser takes forms that the key filter would stop, such as "+9", so it has to judge the
// whole text by itself. Leading zeros do not count against a text: a long run of them before a 1
// still gives 1, while an equally long run of nines is refused instead of overflowing. Blanks on
// either side, a sign without digits and trailing letters are refused too.
TEST(IdEntry, AcceptsOneTo255WrittenInDecimal) {
    struct Case {
        const char* text;
        std::optional<int> id;
    };
    const Case cases[] = {
        {"1", 1},
        {"5", 5},
        {"255", 255},
        {"007", 7},
        {"+9", 9},
        {"0", std::nullopt},
        {"256", std::nullopt},
        {"-5", std::nullopt},
        {"-0", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"abc", std::nullopt},
        {"12a", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"$10", std::nullopt},
        {"0x10", std::nullopt},
        {"1.0", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"00000000000000000001", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(IdEntry::parseShownId(c.text), c.id) << c.text;
}

// The list index doubles as the wire address. Index 4 shows "5", has address 0x04 and shown ID 5,
// and puts 0x04 into byte 3 of a status request.
TEST(IdAssignment, TheListEntryGivesTheWireAddress) {
    const auto entries = IdAssignment::listEntries();
    // The size is asserted, not just expected, because front() and back() must not be called on an
    // empty list.
    ASSERT_EQ(entries.size(), 255u);
    EXPECT_EQ(entries.front(), "1");
    EXPECT_EQ(entries.back(), "255");

    struct Case {
        int index;
        std::uint8_t address;
        const char* field;
    };
    const Case cases[] = {{0, 0x00, "1"}, {4, 0x04, "5"}, {254, 0xFE, "255"}};
    for (const auto& c : cases) {
        const auto ids = IdAssignment::chooseListEntry(c.index);
        // This stops the test when no ids came back, since the lines below dereference the
        // optional.
        ASSERT_TRUE(ids);
        EXPECT_EQ(entries[static_cast<std::size_t>(c.index)], c.field);
        EXPECT_EQ(ids->DeviceId, c.address);
        EXPECT_EQ(ids->ShownId, c.index + 1);
        EXPECT_EQ(IdAssignment::fieldText(*ids), c.field);
        EXPECT_EQ(DeviceFrame::statusRequest(ids->DeviceId).bytes()[3], c.address);
    }
    // Never the broadcast address, never outside the list.
    EXPECT_FALSE(IdAssignment::chooseListEntry(255));
    EXPECT_FALSE(IdAssignment::chooseListEntry(-1));
}

// Builds a matching pair of ids: idsFor(7) has shown ID 7 and address 6, and idsFor(3, true) keeps
// shown ID 3 with the broadcast address. The shown ID must be 1 or more without broadcast, because
// 0 - 1 wraps to 255 in the cast, which is the broadcast address.
ConnectionIds idsFor(int shown, bool broadcast = false) {
    ConnectionIds ids;
    ids.ShownId = shown;
    ids.DeviceId = broadcast ? ConnectionIds::kBroadcast : static_cast<std::uint8_t>(shown - 1);
    return ids;
}

// An accepted plan holds two addresses. The frame goes to the present one, since the amplifier
// still listens there, and idsAfter holds the one to use from then on. With "255" typed at shown
// ID 7, the frame goes to 0x06, and the shown ID then becomes 255 with address and list index 254.
// A refusal keeps the old ids.
TEST(IdAssignment, PlanRefusesWhatItMustAndMovesTheAddressOtherwise) {
    using O = IdAssignment::Outcome;
    struct Case {
        bool portOpen;
        const char* text;
        ConnectionIds ids;
        O outcome;
        std::optional<DevicesText> message;
        // Text to put back into the entry field. A refused ID restores the present one, such as
        // "3", while a closed port leaves the field as the user typed it.
        std::optional<std::string> field;
        // This and newShown are compared for accepted rows; in the other rows their zeros are
        // fillers.
        std::uint8_t frameAddress;
        int newShown;
        std::uint8_t deviceIdAfter;
        std::optional<int> listIndex;
    };
    const Case cases[] = {
        {true, "5", idsFor(1), O::Accepted, {}, {}, 0x00, 5, 4, 4},
        {true, "255", idsFor(7), O::Accepted, {}, {}, 0x06, 255, 254, 254},
        {true, "1", idsFor(255), O::Accepted, {}, {}, 0xFE, 1, 0, 0},
        // Broadcast: the new ID goes to every amplifier; the address stays.
        {true, "9", idsFor(3, true), O::Accepted, {}, {}, 0xFF, 9, 0xFF, {}},
        {true, "0", idsFor(3), O::Refused, DevicesText::IdOutOfRange, "3", 0, 0, 2, {}},
        {true, "256", idsFor(3), O::Refused, DevicesText::IdOutOfRange, "3", 0, 0, 2, {}},
        {true, "", idsFor(12), O::Refused, DevicesText::IdOutOfRange, "12", 0, 0, 11, {}},
        {true, "x1", idsFor(12), O::Refused, DevicesText::IdOutOfRange, "12", 0, 0, 11, {}},
        // Checked before the text: nothing else happens.
        {false, "5", idsFor(1), O::NotConnected, DevicesText::IdNotConnected, {}, 0, 0, 0, {}},
        {false, "abc", idsFor(1), O::NotConnected, DevicesText::IdNotConnected, {}, 0, 0, 0, {}},
    };
    for (const auto& c : cases) {
        const auto p = IdAssignment::plan(c.portOpen, c.text, c.ids);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(p.outcome, c.outcome);
        EXPECT_EQ(p.message, c.message);
        EXPECT_EQ(p.fieldText, c.field);
        EXPECT_EQ(p.idsAfter.DeviceId, c.deviceIdAfter);
        EXPECT_EQ(p.listIndex, c.listIndex);
        if (c.outcome == O::Accepted) {
            EXPECT_EQ(p.frameAddress, c.frameAddress);
            EXPECT_EQ(p.newShownId, c.newShown);
            EXPECT_EQ(p.idsAfter.ShownId, c.newShown);
        } else {
            EXPECT_EQ(p.idsAfter.ShownId, c.ids.ShownId);
        }
    }
}

// The send scheduler builds the settings write from the plan: the last
// settings answer echoed, the new ID in byte 13, sent to the present address.
TEST(IdAssignment, SettingsWriteCarriesTheNewIdToThePresentAddress) {
    test::ProtocolFixture f;
    f.connect();
    // The distinct values show which settings are echoed. 3, 0x11, 0x22 and 7 come back in the
    // frame below, while 0x99, 0x98, 0x97 and 0x96 do not: the first gives way to the new ID and
    // the others to zero.
    f.receive(test::settingsAnswer({3, 0x11, 0x22, 0x99, 0x98, 7, 0x97, 0x96}));
    const auto plan = IdAssignment::plan(true, "5", idsFor(1));
    f.engine.ids() = idsFor(1);
    // The new shown ID has to be in place before the section is marked, because the frame takes it
    // from the engine. DeviceId is left at 0 here, so byte 3 still addresses the amplifier under
    // its old ID.
    f.engine.ids().ShownId = plan.newShownId;
    f.engine.MarkSection(SendScheduler::kSettingsWrite);
    const Bytes& frame = f.engine.sender().slot(SendScheduler::kSettingsWrite);
    // The byte before the closing AA is the XOR of the bytes from index 3 onwards, so it changes
    // with the new ID: without the 05 it would be BF instead of BA.
    EXPECT_EQ(frame, hex("A5 A5 A5 00 A1 00 21 00 00 08 03 11 22 05 00 07 00 00 BA AA"));
    EXPECT_EQ(frame[13], 0x05);
    EXPECT_EQ(plan.idsAfter.DeviceId, 4);
    // The test did not set this address. The engine moved it from 0 to 4 itself while building the
    // write.
    EXPECT_EQ(f.engine.ids().DeviceId, plan.idsAfter.DeviceId);
}

TEST(IdAssignment, ThePlansAddressesAreTheOnesTheSendSchedulerUses) {
    // The rows are shown ID, present address and new ID. The last one is in broadcast: its frame
    // goes to 255 and the address stays 255, whereas the second moves from 199 to 16.
    for (auto [shown, present, newShown] : {std::tuple{1, 0, 5}, {200, 199, 17}, {3, 255, 9}}) {
        test::ProtocolFixture f;
        f.connect();
        f.receive(test::settingsAnswer({4, 0x5A, 0xC3, 0x99, 0x98, 12, 0x97, 0x96}));
        f.engine.ids().DeviceId = static_cast<std::uint8_t>(present);
        f.engine.ids().ShownId = shown;

        // The plan is made before the engine is changed, because marking the section may move
        // DeviceId and the frame address must be the one from before.
        const auto plan = IdAssignment::plan(true, std::to_string(newShown), f.engine.ids());
        ASSERT_EQ(plan.outcome, IdAssignment::Outcome::Accepted);
        f.engine.ids().ShownId = plan.newShownId;
        f.engine.MarkSection(SendScheduler::kSettingsWrite);

        const Bytes& frame = f.engine.sender().slot(SendScheduler::kSettingsWrite);
        EXPECT_EQ(frame[3], plan.frameAddress);
        EXPECT_EQ(frame[13], plan.newShownId);
        EXPECT_EQ(f.engine.ids().DeviceId, plan.idsAfter.DeviceId);
    }
}

// The arguments of toggle are port open, broadcast now on, and the present ids. Switching on
// replaces the address but keeps the shown ID, which is what lets switching off find the address
// again: 7 gives 6, for the list index as well.
TEST(BroadcastMode, TogglesOnlyWhileDisconnectedAndRestoresTheListedId) {
    const auto on = BroadcastMode::toggle(false, false, idsFor(7));
    EXPECT_EQ(on.outcome, BroadcastMode::Outcome::SwitchedOn);
    EXPECT_EQ(on.message, DevicesText::BroadcastOn);
    EXPECT_TRUE(on.on);
    EXPECT_EQ(on.idsAfter.DeviceId, 255);
    EXPECT_EQ(on.idsAfter.ShownId, 7);

    const auto off = BroadcastMode::toggle(false, true, on.idsAfter);
    EXPECT_EQ(off.outcome, BroadcastMode::Outcome::SwitchedOff);
    EXPECT_EQ(off.message, DevicesText::BroadcastOff);
    EXPECT_FALSE(off.on);
    EXPECT_EQ(off.idsAfter.DeviceId, 6);
    EXPECT_EQ(off.listIndex, 6);

    // An ID assigned in broadcast becomes the address when it ends.
    const auto assigned = IdAssignment::plan(true, "40", on.idsAfter);
    // While in broadcast, the plan changes the shown ID to 40 and leaves the address at 255.
    // Ending broadcast then derives 39 from the shown ID, not the 6 from before.
    EXPECT_EQ(assigned.idsAfter.DeviceId, 255);
    const auto afterAssign = BroadcastMode::toggle(false, true, assigned.idsAfter);
    EXPECT_EQ(afterAssign.idsAfter.DeviceId, 39);
    EXPECT_EQ(afterAssign.listIndex, 39);

    // With the port open, the request is refused in either mode, and the mode, address and list
    // selection stay as they were.
    for (bool flag : {false, true}) {
        const auto ids = flag ? on.idsAfter : idsFor(7);
        const auto refused = BroadcastMode::toggle(true, flag, ids);
        EXPECT_EQ(refused.outcome, BroadcastMode::Outcome::Refused);
        EXPECT_EQ(refused.message, DevicesText::BroadcastNeedsDisconnect);
        EXPECT_EQ(refused.on, flag);
        EXPECT_EQ(refused.idsAfter.DeviceId, ids.DeviceId);
        EXPECT_FALSE(refused.listIndex);
    }
}

}  // namespace
}  // namespace ampdesk
