/*
 * Drives a broadcast connect on a simulated line and checks how one amplifier's block, or one from
 * a file, is copied to all of them. The fixture's constructor does the connecting, so a test body
 * starts with the port open, the initial-data box shown and an empty write log. From there a test
 * picks a source, moves the fake clock and compares the logged writes and their times with what
 * the amplifiers and the views hold. Callbacks that must strike during a copy are scheduled before
 * the click, because a click can itself run the clock forward.
 */
#include <gtest/gtest.h>

#include "core_rig.h"
#include "edition_param.h"
#include "hex_text.h"

namespace ampdesk::test {
namespace {

// Broadcast connect on a line of three amplifiers (IDs 1, 2, 3); ID 3 holds
// settings of its own.
class InitialData : public testing::TestWithParam<Edition> {
protected:
    // The order matters: startup must end before broadcast is switched on, and broadcast must be
    // on before connecting. The first connect click disconnects, and the button only works again 2
    // s later, so the second click is the one that connects and asks the question. Dialogs are
    // cleared before it and writes after it, which leaves just the question on record.
    InitialData() {
        for (int id = 1; id <= 3; ++id) f.amplifierOn(1, id);
        VirtualAmplifier::Block block = VirtualAmplifier::defaultBlock();
        // Byte 27 * 8 + 2 = 218 reads back as Master.Volume, so the value 100 marks the source's
        // block wherever it turns up later. Index 2 below is the third amplifier, ID 3.
        block[27 * 8 + 2] = 100;
        block[27 * 8 + 3] = 0;
        f.lineOn(1).amplifier(2).setLiveBlock(block);
        f.finishStartup();
        f.core->idAssignment().RzButton8Click();
        f.dialogs.clear();
        f.clickConnect();
        f.clock.advance(2000);
        f.dialogs.answerYes(true);
        f.clickConnect();
        f.written.clear();
    }

    InitialDataController& initial() { return f.core->initialData(); }
    // The last LockPanels or UnlockPanels.
    std::string lastLockCall() const {
        std::string last;
        for (const auto& c : f.protocol.calls)
            if (c.what == "lock" || c.what == "unlock") last = c.what;
        return last;
    }
    // The 322-byte payload is picked out by its length and the other writes by address 0xFF, so a
    // copy shows up as header and payload together. Requests to a single amplifier are left out.
    std::vector<Written> toBroadcast(std::int64_t since = 0) const {
        std::vector<Written> out;
        for (const auto& w : f.writesFromTime(since))
            if (addressOf(w.bytes) == 0xFF || w.bytes.size() == 322) out.push_back(w);
        return out;
    }
    // Counts only status requests sent to a single address. The copy opens with two of its own to
    // 0xFF, which must not pass for polls.
    static bool hasPoll(const std::vector<Written>& writes) {
        for (const auto& w : writes)
            if (kindOf(w.bytes) == 0xA2 && commandOf(w.bytes) == 0x2B && addressOf(w.bytes) != 0xFF)
                return true;
        return false;
    }

    CoreRig f{GetParam()};
};

TEST_P(InitialData, BroadcastConnectShowsTheBoxInsteadOfTheHandshake) {
    // One record is enough to prove that nothing else was asked, since the constructor cleared the
    // dialogs just before the connecting click.
    const auto& asked = f.dialogs.records();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].kind, ScriptedDialogs::Kind::Question);
    EXPECT_EQ(asked[0].text, f.text(DevicesText::BroadcastQuestion));
    EXPECT_EQ(asked[0].caption, "通知");
    EXPECT_EQ(asked[0].defaultButton, DefaultButton::No);
    EXPECT_TRUE(f.connection.initialDataBox);
    EXPECT_EQ(f.connection.editorsArea, GetParam() == Edition::B) << "edition A makes room for it";
    EXPECT_TRUE(f.protocol.has("lock"));
    EXPECT_EQ(f.connection.caption, "已连接 ");
    f.clock.advance(3000);
    EXPECT_TRUE(f.written.empty()) << "no handshake, no polls";
    EXPECT_TRUE(f.messages().empty());
}

TEST_P(InitialData, SourceId3IsReadAndItsBlockGoesTwiceToEveryAmplifier) {
    const auto start = f.clock.now();
    // A stray byte while the copy runs makes the dispatcher look again.
    f.clock.callAfter(1000, [this] { f.port.inject({0xA5}); });
    initial().Button10Click("3");
    // The request is already logged when the click returns. Shown ID 3 is wire address 0x02, one
    // less.
    ASSERT_FALSE(f.written.empty());
    EXPECT_EQ(f.written[0].bytes, DeviceFrame::blockRequest(0x02).bytes());
    EXPECT_FALSE(f.connection.initialDataBox);
    f.clock.advance(8000);
    const auto sent = toBroadcast(start);
    // Two status requests, then header and payload twice.
    ASSERT_EQ(sent.size(), 6u);
    EXPECT_EQ(commandOf(sent[0].bytes), 0x2B);
    EXPECT_EQ(commandOf(sent[1].bytes), 0x2B);
    EXPECT_EQ(sent[2].bytes.size(), 10u);
    EXPECT_EQ(sent[3].bytes.size(), 322u);
    EXPECT_EQ(sent[2].bytes, sent[4].bytes);
    EXPECT_EQ(sent[3].bytes, sent[5].bytes);
    std::vector<std::int64_t> gaps;
    for (std::size_t i = 1; i < sent.size(); ++i) gaps.push_back(sent[i].at - sent[i - 1].at);
    // In order: status to status 500, status to header 500, header to payload 100, then 1000
    // before the second header and 1000 before its payload. That is 3100 ms from first write to
    // last. A second copy started by the stray byte would add writes and break the count of six.
    EXPECT_EQ(gaps, (std::vector<std::int64_t>{500, 500, 100, 1000, 1000}));
    for (int a = 0; a < 3; ++a)
        EXPECT_EQ(f.lineOn(1).amplifier(static_cast<std::size_t>(a)).liveBlock()[27 * 8 + 2], 100)
            << a;
    EXPECT_EQ(f.core->state().Master.Volume, 100) << "shown in the views";
    EXPECT_TRUE(f.protocol.has("unlock"));
    EXPECT_FALSE(f.connection.initialDataBox);
    EXPECT_TRUE(f.messages().empty());
    for (const auto& w : f.writesFromTime(start))
        EXPECT_NE(commandOf(w.bytes), 0x26) << "the held block is not taken for a connect";
}

TEST_P(InitialData, ALateSourceIsReportedAt1500msAndStillCopied) {
    // The answer comes later than the 1500 ms limit, so the report and the copy both happen.
    // Stepping 1499 and then 1 pins the limit to the millisecond.
    f.lineOn(1).faults().lateMs = 2000;
    const auto start = f.clock.now();
    initial().Button10Click("3");
    f.clock.advance(1499);
    EXPECT_TRUE(f.messages().empty());
    f.clock.advance(1);
    EXPECT_EQ(f.messages(), std::vector<std::string>{f.text(DevicesText::InitialDataNoReply)});
    EXPECT_TRUE(f.connection.initialDataBox) << "offered again";
    f.clock.advance(8000);
    EXPECT_EQ(toBroadcast(start).size(), 6u);
    EXPECT_EQ(f.core->state().Master.Volume, 100);
}

TEST_P(InitialData, AfterACopyAnEditGoesTwiceToAllAndNoPollFollows) {
    initial().Button10Click("3");
    f.clock.advance(8000);
    const auto editAt = f.clock.now();
    f.core->engine().MarkSection(1);
    f.clock.advance(3000);
    // Exactly two equal writes in 3 s: the edit is repeated because no amplifier acknowledges a
    // broadcast, and a poll would show up as a third.
    const auto after = f.writesFromTime(editAt);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(addressOf(after[0].bytes), 0xFF);
    EXPECT_EQ(after[0].bytes, after[1].bytes);
    EXPECT_FALSE(hasPoll(f.written));
    EXPECT_FALSE(f.clock.isRunning("Timer1"));
    EXPECT_EQ(f.connection.caption, "已连接 ") << "the watchdog leaves broadcast alone";
}

TEST_P(InitialData, SourceIdOutOfRangeIsRefused) {
    // Shown IDs are one above the wire address, so 0 has no address and 256 would be 255, the
    // broadcast address itself. A refusal puts "1" back in the field and leaves the box open for
    // another try.
    for (const char* text : {"0", "256", ""}) {
        f.dialogs.clear();
        initial().Button10Click(text);
        EXPECT_EQ(f.messages(), std::vector<std::string>{f.text(DevicesText::IdOutOfRange)});
        EXPECT_EQ(f.connection.sourceText, "1");
    }
    EXPECT_TRUE(f.written.empty());
    EXPECT_TRUE(f.connection.initialDataBox);
}

// A source that never answered leaves the flag set; the next ordinary
// connect's block must not be broadcast to the whole line.
TEST_P(InitialData, AnUnansweredSourceDoesNotTurnTheNextConnectIntoACopy) {
    // No amplifier has ID 9. The 2000 ms wait passes the 1500 ms report, so the source has been
    // given up on before the box is closed.
    initial().Button10Click("9");
    f.clock.advance(2000);
    initial().SpeedButton3Click();
    EXPECT_EQ(f.connection.caption, f.text(DevicesText::Button3Disconnected));
    EXPECT_FALSE(f.connection.initialDataBox);
    f.clock.advance(2000);
    // Switches broadcast off, which is possible only while disconnected. The connect that follows
    // is an ordinary one, and the running Timer1 at the end confirms it.
    f.core->idAssignment().RzButton8Click();
    const auto since = f.clock.now();
    f.clickConnect();
    f.clock.advance(10000);
    EXPECT_TRUE(toBroadcast(since).empty());
    EXPECT_EQ(f.connection.caption, "已连接 ");
    EXPECT_TRUE(f.clock.isRunning("Timer1"));
}

TEST_P(InitialData, CopyFromAFile) {
    const std::string blockText = toHex(f.lineOn(1).amplifier(2).blockAnswer().bytes());
    f.files.setFile("/tmp/one", blockText + "\r\n");
    // Dropping two hex digits removes the first byte of the block, which makes the file damaged.
    // The empty file is passed over without a message, so the two attempts together give a single
    // report.
    f.files.setFile("/tmp/bad", blockText.substr(2) + "\r\n");
    f.files.setFile("/tmp/empty", "");

    f.dialogs.answerOpen("/tmp/empty");
    initial().Button11Click();
    f.dialogs.answerOpen("/tmp/bad");
    initial().Button11Click();
    EXPECT_EQ(f.messages(), std::vector<std::string>{f.text(FilesText::FileDamaged)});
    EXPECT_TRUE(f.written.empty());
    EXPECT_TRUE(f.connection.initialDataBox);

    f.dialogs.answerOpen("/tmp/one");
    const auto start = f.clock.now();
    initial().Button11Click();
    // The clock is not advanced here: Button11Click runs the whole copy before it returns. Unlike
    // the copy from an amplifier, the second payload follows its header after 100 ms, not 1000.
    const auto sent = toBroadcast(start);
    ASSERT_EQ(sent.size(), 6u);
    EXPECT_EQ(sent[5].at - sent[4].at, 100);
    EXPECT_EQ(f.core->state().Master.Volume, 100);
    EXPECT_EQ(f.lineOn(1).amplifier(0).liveBlock()[27 * 8 + 2], 100);
    f.clock.advance(2000);
    EXPECT_TRUE(f.clock.isRunning("sendTimer"));
    EXPECT_FALSE(f.connection.initialDataBox);
}

// The copy pauses between its writes; a disconnect and a new connect in
// such a pause must not get the rest of the copy or a restarted scheduler.
TEST_P(InitialData, ADisconnectDuringTheCopyEndsIt) {
    std::int64_t droppedAt = 0;
    // The last write comes at least 3100 ms after the click, so 1200 ms is before the end of the
    // copy. The time is noted before the disconnect, so that a write in that same millisecond
    // would count too.
    f.clock.callAfter(1200, [&] {
        droppedAt = f.clock.now();
        f.core->connection().Button3Click();
    });
    initial().Button10Click("3");
    f.clock.advance(10000);
    EXPECT_TRUE(toBroadcast(droppedAt).empty());
    EXPECT_FALSE(f.clock.isRunning("sendTimer"));
    EXPECT_FALSE(f.clock.isRunning("Timer1"));
    EXPECT_FALSE(f.link.PortOpen());
}

TEST_P(InitialData, ClosingTheBoxDisconnects) {
    initial().SpeedButton3Click();
    EXPECT_EQ(f.connection.caption, f.text(DevicesText::Button3Disconnected));
    EXPECT_FALSE(f.link.PortOpen());
    EXPECT_FALSE(f.connection.initialDataBox);
    // The last call is compared, since the earlier lock stays in the record and a plain search for
    // "unlock" would not show the order.
    EXPECT_EQ(lastLockCall(), "unlock") << "the menus the box's lock disabled come back";
}

// A disconnect ends the copy under way: none of its timers may later show
// the box again, report the source as silent, or unlock the panels of the
// next broadcast connect before anything was copied to its amplifiers.
TEST_P(InitialData, ADisconnectLeavesNoTimerOfTheCopyRunning) {
    struct Case {
        const char* what;
        const char* source;  // RzEdit3
        bool fromFile;
        int dropAfterMs;
    };
    // Each drop comes before the copy can finish and, for the silent source, before its 1500 ms
    // report. Every round ends connected with the box open, which is the state the next one starts
    // from.
    const Case cases[] = {
        {"a source that never answers", "9", false, 500},
        {"a copy from an amplifier under way", "3", false, 400},
        {"a copy from a file under way", "", true, 300},
    };
    const std::string blockText = toHex(f.lineOn(1).amplifier(2).blockAnswer().bytes());
    f.files.setFile("/tmp/one", blockText + "\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f.dialogs.clear();
        // Scheduled before the click, because a copy from a file runs inside Button11Click and
        // would be over by the time it returned.
        f.clock.callAfter(c.dropAfterMs, [this] { f.core->connection().Button3Click(); });
        if (c.fromFile) {
            f.dialogs.answerOpen("/tmp/one");
            initial().Button11Click();
        } else {
            initial().Button10Click(c.source);
        }
        // Timer6 lets the button through again 2 s after the disconnect.
        f.clock.advance(2500);
        ASSERT_FALSE(f.link.PortOpen());
        EXPECT_TRUE(f.messages().empty());
        EXPECT_FALSE(f.connection.initialDataBox) << "not offered while disconnected";
        EXPECT_TRUE(f.connection.editorsArea);
        // Connect in broadcast again: the box stays until the user acts.
        f.dialogs.answerYes(true);
        f.clickConnect();
        ASSERT_TRUE(f.connection.initialDataBox);
        // Longer than the 3100 ms of a copy and the 1500 ms report, so a timer left over from the
        // ended copy would have fired and hidden the box or unlocked the panels.
        f.clock.advance(8000);
        EXPECT_TRUE(f.connection.initialDataBox);
        EXPECT_EQ(lastLockCall(), "lock");
    }
}

TEST_P(InitialData, AnsweringNoToTheQuestionDisconnects) {
    initial().SpeedButton3Click();
    // The connect button ignores clicks for 2 s after a disconnect. Without this wait the question
    // would never be asked and the test would pass for the wrong reason.
    f.clock.advance(2000);
    f.dialogs.answerYes(false);
    f.clickConnect();
    EXPECT_EQ(f.connection.caption, f.text(DevicesText::Button3Disconnected));
    EXPECT_FALSE(f.link.PortOpen());
    EXPECT_FALSE(f.connection.initialDataBox);
}

INSTANTIATE_TEST_SUITE_P(Editions, InitialData, testing::Values(Edition::A, Edition::B),
                         editionName);

}  // namespace
}  // namespace ampdesk::test
