/*
 * Exercises saving and loading presets over a simulated line, for both editions, with a virtual
 * clock in place of real waiting. A save sends the name with command 0x27 and shows it at once. A
 * load requests a stored group with command 0x28 and keeps a pending flag, a progress box and a
 * lock until the block or the time-out ends it. Tests note written.size() before an action so that
 * framesOf sees just the later writes. The screen counts groups from 0, the amplifier from 1.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "preset_list.h"
#include "presets_test_fixture.h"
#include "protocol_texts.h"

namespace ampdesk::test {
namespace {

using PresetsDeviceTest = PresetsCoreTest;

// Cuts the text at the size of the name array and leaves the rest zero, the same padding that the
// name frames carry.
VirtualAmplifier::Name nameBytes(const std::string& text) {
    VirtualAmplifier::Name name{};
    for (std::size_t i = 0; i < text.size() && i < name.size(); ++i)
        name[i] = static_cast<std::uint8_t>(text[i]);
    return name;
}

// After A5A5A5 a frame holds the wire ID (one less than the amplifier's ID), A1, the group as
// saveIndex + 1, 27, a length ending in 0x14 for 20 bytes, the name, a check byte and AA. The
// check byte is the XOR of what lies between A5A5A5 and itself: for the blank name, 04 ^ A1 ^ 04 ^
// 27 ^ 14 = 92.
struct SaveCase {
    int saveIndex;
    std::string typed;
    std::string frame;      // what goes out for the amplifier with wire ID 4
    std::string loadEntry;  // load-list entry saveIndex afterwards
};

TEST_P(PresetsDeviceTest, SaveSendsTheNameFrameAndShowsTheNameAtOnce) {
    // Seventeen zero bytes as hex digits. The literal for abc already ends in the first of these
    // digits, so substr(1) drops one to keep the name at 20 bytes.
    const std::string zeros17(34, '0');
    const SaveCase cases[] = {
        {1, "  abc\t", "A5A5A504A102270000146162630" + zeros17.substr(1) + "F4AA", "Usr1:abc"},
        // Nineteen characters fill bytes 10..28; byte 29 stays zero.
        {0, "ABCDEFGHIJKLMNOPQRS",
         "A5A5A504A10127000014"
         "4142434445464748494A4B4C4D4E4F50515253"
         "00"
         "D7AA",
         "Usr0:ABCDEFGHIJKLMNOPQRS"},
        // Nothing but blanks: twenty zero bytes, the prefix alone.
        {3, "   ", "A5A5A504A10427000014" + std::string(40, '0') + "92AA", "Usr3:"},
        {7, "x", "A5A5A504A1082700001478" + std::string(38, '0') + "E6AA", "Pre7:x"},
    };
    auto& amp = connectTo(5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        presets.saveIndex = c.saveIndex;
        presets.name = c.typed;
        // No case saves to entry 2, so this shows that a save leaves the choice in the load list
        // alone.
        presets.loadIndex = 2;
        const auto from = written.size();
        dialogs.clear();
        core->presets().RzButton10Click();

        const auto frames = framesOf(0xA1, 0x27, from);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(toHex(frames[0].bytes), c.frame);
        const std::string trimmed = PresetName::trimmed(c.typed);
        EXPECT_EQ(presets.name, trimmed);
        EXPECT_EQ(presets.loadEntries[static_cast<std::size_t>(c.saveIndex)], c.loadEntry);
        EXPECT_EQ(presets.loadIndex, 2);
        EXPECT_EQ(PresetList::shownName(
                      core->engine().presetNames()[static_cast<std::size_t>(c.saveIndex)]),
                  trimmed);
        // The acknowledgement shows the message and asks for the settings.
        clock.advance(600);
        EXPECT_EQ(dialogs.messages(),
                  std::vector<std::string>{protocolText(ProtocolText::PresetSaved, edition())});
        EXPECT_FALSE(core->engine().flags().presetSaveAckPending());
        EXPECT_EQ(framesOf(0xA2, 0x21, from).size(), 1u);
        // Groups start at 1 in the amplifier, so saveIndex 7 lands in group 8.
        EXPECT_EQ(amp.groupName(c.saveIndex + 1), nameBytes(trimmed));
    }
}

TEST_P(PresetsDeviceTest, SavePausesPollingForOneHundredMilliseconds) {
    connectTo(1);
    presets.name = "abc";
    const auto t0 = clock.now();
    core->presets().RzButton10Click();
    // The click returns after its pause, polling running again.
    EXPECT_EQ(clock.now() - t0, 100);
    EXPECT_TRUE(clock.isRunning("Timer1"));
    EXPECT_TRUE(clock.isRunning("sendTimer"));
}

TEST_P(PresetsDeviceTest, SaveWithoutAConnectionDoesNothing) {
    presets.name = "abc";
    // First a save, then a load. Neither may write, change the list or set a pending flag, because
    // no answer would come to clear it.
    core->presets().RzButton10Click();
    core->presets().RzButton9Click();
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(presets.loadEntries[0], "");
    EXPECT_FALSE(core->engine().flags().presetSaveAckPending());
    EXPECT_FALSE(core->engine().flags().presetLoadPending());
}

TEST_P(PresetsDeviceTest, NameFieldTakesPrintableAsciiOnlyAndSavesOnEnter) {
    connectTo(1);
    struct KeyCase {
        char32_t key;
        bool taken;
    };
    // Taken are blank to tilde, plus backspace (8) for corrections. Delete (127), tab (9) and
    // characters beyond ASCII are refused.
    const KeyCase keys[] = {{U'a', true}, {U' ', true},   {U'~', true}, {8, true},
                            {127, false}, {U'中', false}, {9, false},   {U'é', false}};
    const auto from = written.size();
    for (const auto& k : keys) {
        EXPECT_EQ(core->presets().RzEdit1KeyPress(k.key), k.taken) << std::uint32_t(k.key);
    }
    EXPECT_TRUE(framesOf(0xA1, 0x27, from).empty());
    // The handler just judges the key and does not insert the character, so the name is still
    // empty after the accepted ones.
    EXPECT_EQ(presets.name, "");

    presets.name = "live";
    // Enter (13) starts the save but returns false, so it does not become part of the name.
    EXPECT_FALSE(core->presets().RzEdit1KeyPress(13));
    ASSERT_EQ(framesOf(0xA1, 0x27, from).size(), 1u);
    EXPECT_EQ(presets.loadEntries[0], "Usr0:live");
}

TEST_P(PresetsDeviceTest, FirstClickAfterLeavingSelectsTheWholeName) {
    auto& p = core->presets();
    p.RzEdit1Click();
    p.RzEdit1Click();
    // Two clicks give one selection, so the second can place the cursor. RzEdit1Exit arms the
    // selection again, which brings the count to 2.
    EXPECT_EQ(presets.wholeNameSelections, 1);
    p.RzEdit1Exit();
    p.RzEdit1Click();
    p.RzEdit1Click();
    EXPECT_EQ(presets.wholeNameSelections, 2);
}

TEST_P(PresetsDeviceTest, NamesShowUpToTheirFirstZeroByte) {
    // The names are set before connecting because connecting reads them and fills the lists.
    auto& amp = line.addAmplifier(1);
    auto withZero = nameBytes("ab");
    withZero[3] = 'c';  // "ab\0c": only "ab" is shown
    amp.setGroupName(1, withZero);
    amp.setGroupName(6, nameBytes("Hall"));
    amp.setGroupName(9, nameBytes("ninth"));  // not in the lists
    connectTo(1);

    EXPECT_EQ(protocol.named("presetLists"),
              std::vector<std::string>{
                  "presetLists Usr0:ab|Usr1:|Usr2:|Usr3:|Pre4:|Pre5:Hall|Pre6:|Pre7:"});
    const auto& names = core->engine().presetNames();
    // All 20 raw bytes are kept, even the c behind the zero; the cut happens when a name is shown.
    EXPECT_EQ(names[0], std::string("ab\0c", 4) + std::string(16, '\0'));
    auto& p = core->presets();
    // The lists hold eight entries, but this choice reaches all 20 names, so index 8 gives group
    // 9. The indexes 20 and -1 used further down lie outside and leave the field as it was.
    const std::pair<int, std::string> shown[] = {{0, "ab"}, {5, "Hall"}, {8, "ninth"}, {19, ""}};
    for (const auto& [index, name] : shown) {
        presets.name = "?";
        p.RzComboBox11Change(index);
        EXPECT_EQ(presets.name, name) << index;
    }
    presets.name = "kept";
    p.RzComboBox11Change(20);
    p.RzComboBox11Change(-1);
    EXPECT_EQ(presets.name, "kept");
}

TEST_P(PresetsDeviceTest, LoadingTheLastEntryRecallsGroupEight) {
    auto& amp = connectTo(1);
    auto stored = VirtualAmplifier::defaultBlock();
    stored[0] = 0x42;
    amp.setStoredGroup(8, stored);
    presets.loadIndex = 7;
    // An open editing panel, which edition B closes for the load.
    core->panels().openFloatingPanel(PanelKind::Gain, 0);
    protocol.clear();
    const auto from = written.size();
    core->presets().RzButton9Click();

    const auto requests = framesOf(0xA2, 0x28, from);
    ASSERT_EQ(requests.size(), 1u);
    // Index 7 becomes group 08. The request carries no data, so its length is 0 and its check byte
    // is 00 ^ A2 ^ 08 ^ 28 = 82.
    EXPECT_EQ(toHex(requests[0].bytes),
              "A5A5A500A208280000008"
              "2AA");
    EXPECT_EQ(core->editing().Panel, edition() == Edition::B ? PanelKind::None : PanelKind::Gain);
    EXPECT_TRUE(protocol.has("showProgress transfer"));
    EXPECT_TRUE(protocol.has("lock"));
    EXPECT_TRUE(core->engine().flags().presetLoadPending());

    clock.advance(1000);
    EXPECT_FALSE(core->engine().flags().presetLoadPending());
    EXPECT_TRUE(protocol.has("hideProgress"));
    EXPECT_TRUE(protocol.has("unlock"));
    EXPECT_EQ(amp.liveBlock(), stored);
    EXPECT_TRUE(protocol.has("slider"));  // the recalled block is shown
    // No name request follows a load; the settings are read again.
    EXPECT_TRUE(framesOf(0xA2, 0x26, from).empty());
    EXPECT_EQ(framesOf(0xA2, 0x21, from).size(), 1u);
    EXPECT_TRUE(dialogs.messages().empty());
    // Waits past the longest time-out, which an answered load must have stopped.
    clock.advance(20000);
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_P(PresetsDeviceTest, UnansweredLoadFillsTheBarThenTimesOut) {
    connectTo(1);
    line.faults().dropCommand = 0x28;
    const bool a = edition() == Edition::A;
    // Edition A fills the bar in 10 s and gives up at 12 s; edition B does so at 8 s and 10 s.
    const int full = a ? 10000 : 8000;
    const int timeout = a ? 12000 : 10000;
    protocol.clear();
    core->presets().RzButton9Click();
    const auto sent = clock.now();  // after the 50 ms pause: request, timers

    clock.advance(full - 1);
    EXPECT_FALSE(protocol.has("progress 100"));
    clock.advance(1);
    EXPECT_EQ(protocol.named("progress").size(), 10u);
    // The latest call is the tenth step, logged exactly at the full time. The bar then stands at
    // 100 for two more seconds until the time-out.
    EXPECT_EQ(protocol.calls.back().at - sent, full);
    clock.advance(timeout - full - 1);
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_TRUE(core->engine().flags().presetLoadPending());
    clock.advance(1);
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{text(PresetsText::Overtime)});
    EXPECT_FALSE(core->engine().flags().presetLoadPending());
    EXPECT_TRUE(clock.isRunning("Timer1"));
    EXPECT_EQ(protocol.named("progress").size(), 10u);
    EXPECT_TRUE(protocol.has("unlock"));
}

TEST_P(PresetsDeviceTest, LoadEndsQuietlyWhenTheLinkClosesDuringItsPause) {
    connectTo(1);
    line.faults().dropCommand = 0x28;
    // The user disconnects during the pause before the request.
    auto user = clock.createTimer("user", 20, {});
    // The handler is set after creation because it needs the timer itself, to stop after one
    // firing. At 20 ms it fires inside the 50 ms pause that the load makes before its request.
    user->setHandler([&] {
        user->stop();
        core->connection().Button3Click();
    });
    user->start();
    // After its pause the load finds the link closed. It must then end without a time-out message,
    // and without restarting polling or leaving its flag set.
    core->presets().RzButton9Click();
    clock.advance(15000);
    EXPECT_FALSE(link.PortOpen());
    EXPECT_TRUE(framesOf(0xA2, 0x28, written.size() - 1).empty());
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_FALSE(clock.isRunning("Timer1"));
    EXPECT_FALSE(core->engine().flags().presetLoadPending());
}

// A load or an eight-group save whose connection ended runs on until its own
// timers end it. By then the user may have connected again; that connection
// owns the progress box and the panels, and the late end must not touch them.
TEST_P(PresetsDeviceTest, LateEndOfAnEndedConnectionsTransferLeavesTheNextOneAlone) {
    struct Case {
        const char* what;
        std::uint8_t unanswered;  // the command the amplifier leaves unanswered
        std::function<void()> start;
    };
    const std::vector<Case> cases = {
        {"preset load", 0x28, [this] { core->presets().RzButton9Click(); }},
        {"eight-group save", 0x29, [this] { core->eightGroups().Button4Click(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        connectTo(1);
        line.faults().dropCommand = c.unanswered;
        c.start();
        clock.advance(1000);
        disconnect();
        line.faults().dropCommand.reset();
        connectTo(1);
        ASSERT_TRUE(link.PortOpen());
        const auto messagesBefore = dialogs.messages().size();
        // Cleared after the reconnect, so that calls made while connecting are not mistaken for
        // the late end of the first transfer.
        protocol.clear();
        clock.advance(12000);  // past the 12 s and 16 s time-outs of the first connection
        EXPECT_FALSE(protocol.has("hideProgress"));
        EXPECT_FALSE(protocol.has("unlock"));
        EXPECT_TRUE(protocol.named("progress").empty());
        EXPECT_EQ(dialogs.messages().size(), messagesBefore);
        disconnect();
    }
}

// The time-out of a load begun on a later connection runs its full time
// even when the load of an earlier connection left it running.
TEST_P(PresetsDeviceTest, LoadOnANewConnectionGetsItsFullTimeOut) {
    const int timeout = edition() == Edition::A ? 12000 : 10000;
    connectTo(1);
    line.faults().dropCommand = 0x28;
    core->presets().RzButton9Click();
    clock.advance(1000);
    disconnect();
    line.faults().dropCommand.reset();
    connectTo(1);
    line.faults().dropCommand = 0x28;
    dialogs.clear();
    core->presets().RzButton9Click();
    // The first load's time-out had already run for a second or more before this load began. If it
    // simply ran on, the message would come early, which the check one millisecond before the full
    // time catches.
    clock.advance(timeout - 1);
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_TRUE(core->engine().flags().presetLoadPending());
    clock.advance(1);
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{text(PresetsText::Overtime)});
}

INSTANTIATE_TEST_SUITE_P(Editions, PresetsDeviceTest, testing::Values(Edition::A, Edition::B),
                         editionName);

}  // namespace
}  // namespace ampdesk::test
