/*
 * Moves blocks, groups and names between virtual amplifiers on a simulated line, then checks both
 * the report and what the amplifiers hold. The transfer tests build a fresh TwoAmplifiers and
 * read, restore, recall or copy over its line, some with a fault set first. The frame tests need
 * no line: they damage one byte or digit of a block's hex text and look for the problem named. The
 * last test hands setting frames straight to an amplifier and compares its block with them.
 */
#include "amplifier_transfer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>

#include "block_codec.h"
#include "frame_scanner.h"
#include "hex_text.h"
#include "installation_blocks.h"
#include "line_rig.h"
#include "parameter_setting.h"

namespace ampdesk {
namespace {

// Unused bytes stay zero. std::copy checks no length, so the text must fit in the name; the
// longest one used here, Room 20, has 7 bytes.
VirtualAmplifier::Name nameOf(const std::string& text) {
    VirtualAmplifier::Name n{};
    std::copy(text.begin(), text.end(), n.begin());
    return n;
}

// Two amplifiers on one line: ID 2 set up with distinct groups, names and a
// block in use, ID 9 as it left the factory.
struct TwoAmplifiers : LineRig {
    TwoAmplifiers() : source(add(2)), target(add(9)) {
        for (int g = 1; g <= AmplifierAccess::kGroups; ++g) {
            source.setStoredGroup(g, test::patternedBlock(static_cast<std::uint8_t>(g), 3));
            source.setGroupName(g, nameOf("Room " + std::to_string(g)));
        }
        source.setLiveBlock(test::patternedBlock(77, 3));
    }
    VirtualAmplifier& source;
    VirtualAmplifier& target;
    AmplifierAccess from{client, 2};
    AmplifierAccess to{client, 9};
};

// Twenty-four steps make up the read: four before the groups, then one for each of the 20 groups.
// The restore reports 0 before its first step is done and 21 at the end, for 20 groups and the
// block in use.
TEST(AmplifierTransfer, ARecordRestoredIntoAnotherAmplifierMakesItTheSame) {
    TwoAmplifiers t;
    TransferReport read;
    const auto record = readAmplifier(t.from, "COM3", read);
    ASSERT_TRUE(record) << accessFailureText(read.failure);
    EXPECT_TRUE(read.ok());
    EXPECT_EQ(record->groupBlockTexts.size(), 20u);
    EXPECT_EQ(read.done.size(), 24u);

    std::vector<int> seen;
    // The two flags ask for the block in use and for the groups, in that order.
    const auto written =
        restoreAmplifier(t.to, *record, true, true,
                         [&](int done, int, const std::string&) { seen.push_back(done); });
    ASSERT_TRUE(written.ok()) << accessFailureText(written.failure) << " at " << written.inProgress;
    EXPECT_EQ(t.target.liveBlock(), t.source.liveBlock());
    for (int g = 1; g <= AmplifierAccess::kGroups; ++g) {
        EXPECT_EQ(t.target.storedGroup(g), t.source.storedGroup(g)) << g;
        EXPECT_EQ(t.target.groupName(g), t.source.groupName(g)) << g;
    }
    EXPECT_EQ(seen.front(), 0);
    EXPECT_EQ(seen.back(), 21);
}

TEST(AmplifierTransfer, AnAmplifierFallingSilentIsReportedWithHowFarItGot) {
    TwoAmplifiers t;
    TransferReport read;
    const auto record = readAmplifier(t.from, "COM3", read);
    ASSERT_TRUE(record);
    // Reading: silent from the start of stored group 1 on.
    {
        TwoAmplifiers u;
        u.line.faults().silentAfterMs = 1300;
        TransferReport r;
        EXPECT_FALSE(readAmplifier(u.from, "COM3", r));
        EXPECT_EQ(r.failure, AccessFailure::Silent);
        ASSERT_FALSE(r.done.empty());
        // The groups come after four other read steps, so with 7 steps done the last is group 3
        // and group 4 is in progress. The checks work from the count, since how many groups fit in
        // before the silence depends on the line's timing.
        EXPECT_EQ(r.done.back(), groupStepName(static_cast<int>(r.done.size()) - 4));
        EXPECT_EQ(r.inProgress, groupStepName(static_cast<int>(r.done.size()) - 3));
    }
    // Writing: the name of a group is never acknowledged.
    {
        TwoAmplifiers u;
        // A restore begins with the groups, so here the step count is the group number: 5 done
        // means that group 6 is in progress.
        u.line.faults().silentAfterMs = u.clock.now() + 4000;
        const auto w = restoreAmplifier(u.to, *record, true, true);
        EXPECT_EQ(w.failure, AccessFailure::Silent);
        ASSERT_FALSE(w.done.empty());
        EXPECT_EQ(w.done.back(), groupStepName(static_cast<int>(w.done.size())));
        EXPECT_EQ(w.inProgress, groupStepName(static_cast<int>(w.done.size()) + 1));
    }
}

// A forgotten write is not a line failure: the exchange itself goes through, so failure stays None
// and only mismatch makes ok() false. A caller that looked at failure alone would take such a
// restore for a success.
TEST(AmplifierTransfer, AReadBackThatDiffersSaysWhereAndStops) {
    struct Case {
        const char* name;
        std::uint8_t forgotten;
        std::string step;
        bool live;
        bool groups;
    };
    const Case cases[] = {
        {"stored groups", DeviceFrame::kCmdStoredGroup, groupStepName(1), false, true},
        {"block in use", DeviceFrame::kCmdBlock, liveStepName(), true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TwoAmplifiers t;
        TransferReport read;
        const auto record = readAmplifier(t.from, "COM3", read);
        ASSERT_TRUE(record);
        // Each case restores only the part whose write command is forgotten, so the first step of
        // the restore is the one that differs. The target still holds its factory block there,
        // which parts from the source's pattern at byte 0.
        t.line.faults().forgetCommand = c.forgotten;
        const auto w = restoreAmplifier(t.to, *record, c.live, c.groups);
        ASSERT_TRUE(w.mismatch);
        EXPECT_EQ(w.mismatch->step, c.step);
        EXPECT_EQ(w.mismatch->firstByte, 0u);
        EXPECT_EQ(w.failure, AccessFailure::None);
        EXPECT_FALSE(w.ok());
    }
}

// The source begins with pattern 77 in use and pattern 5 in group 5, so finding pattern 5 in use
// shows that the recall took effect.
TEST(AmplifierTransfer, ARecalledGroupIsTheBlockInUseAfterwards) {
    TwoAmplifiers t;
    const auto r = recallVerified(t.from, 5);
    EXPECT_TRUE(r.ok()) << accessFailureText(r.failure);
    EXPECT_EQ(t.source.liveBlock(), test::patternedBlock(5, 3));
    const auto copy = writeLiveVerified(t.to, test::patternedBlock(5, 3));
    EXPECT_TRUE(copy.ok());
    EXPECT_EQ(t.target.liveBlock(), test::patternedBlock(5, 3));
}

TEST(AmplifierTransfer, ACopyWritesOnlyToAnAmplifierAloneOnItsId) {
    struct Case {
        const char* name;
        int targetId;
        bool secondOnTheId;
        AccessFailure failure;
    };
    const Case cases[] = {
        {"alone on its ID", 9, false, AccessFailure::None},
        {"nobody on the ID", 12, false, AccessFailure::Silent},
        {"two amplifiers on the ID", 9, true, AccessFailure::Doubled},
    };
    const auto block = test::patternedBlock(5, 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TwoAmplifiers t;
        VirtualAmplifier* second = c.secondOnTheId ? &t.add(9) : nullptr;
        // Both amplifiers on ID 9 are fresh from add, so this one block serves for comparing the
        // second as well.
        const auto before = t.target.liveBlock();
        AmplifierAccess to{t.client, c.targetId};
        const auto report = copyLiveVerified(to, block);
        EXPECT_EQ(report.failure, c.failure);
        // Whatever went wrong, it went wrong before any write.
        FrameScanner heard(FrameScanner::Sender::Host);
        int writes = 0;
        // Everything the host sent is parsed back into frames and only the writes are counted,
        // since a status request goes out even when the copy is refused.
        for (const auto& f : heard.feed(t.port.writtenBytes()))
            writes += f.frame.Kind == DeviceFrame::kWrite ? 1 : 0;
        if (c.failure == AccessFailure::None) {
            EXPECT_TRUE(report.ok());
            EXPECT_EQ(t.target.liveBlock(), block);
            continue;
        }
        // The copy asks for the status first, and that question brings out both an empty ID and a
        // shared one.
        EXPECT_EQ(report.inProgress, "status");
        EXPECT_EQ(writes, 0);
        EXPECT_EQ(t.target.liveBlock(), before);
        if (second) {
            EXPECT_EQ(second->liveBlock(), before);
        }
    }
}

// The hex text of a frame with one byte set; with mend, its check byte is
// made right again, so that only that byte is wrong.
std::string withByte(const std::string& blockText, std::size_t at, std::uint8_t value, bool mend) {
    // The text must be valid hex, as the result of fromHex is used unchecked, while at() throws on
    // a position past the end.
    auto bytes = *fromHex(blockText);
    bytes.at(at) = value;
    const std::size_t checkAt = bytes.size() - DeviceFrame::kTrailerSize;
    // The check byte covers everything before it, sync bytes and header included. Mending comes
    // after the change, so a value meant for the check byte itself would be overwritten; the end
    // byte lies behind it and needs no mending.
    if (mend)
        bytes[checkAt] =
            DeviceFrame::checkByte(std::span<const std::uint8_t>(bytes).first(checkAt));
    return toHex(bytes);
}

std::string lowerCase(std::string text) {
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

TEST(BlockFrameCheck, AFrameIsCheckedWholeButForItsIdAndGroup) {
    const auto payload = test::payloadOf(DeviceState{});
    const auto live = test::blockTextOf(payload);
    const auto group4 = test::blockTextOf(payload, DeviceFrame::kCmdStoredGroup, 4);
    // Two hex digits make a byte, so the check byte's first digit is at 2 * checkAt in the text.
    // The case that changes it picks F0 when that digit is 0 and 00 otherwise, so the new value
    // always differs.
    const std::size_t checkAt =
        DeviceFrame::frameSize(DeviceFrame::kBlockPayload) - DeviceFrame::kTrailerSize;
    const std::size_t payloadAt = DeviceFrame::kHeaderSize + 100;
    const auto flipped = static_cast<std::uint8_t>(payload[100] ^ 0x10);
    struct Case {
        const char* name;
        std::string blockText;
        std::uint8_t command;
        std::string problem;  // a part of it; empty: whole
    };
    // Cases about a header field are mended, so that the field's own problem shows and not the
    // check byte's. The length 320 is 01 40 in hex; with the 01 set to 00 the frame says 64.
    const Case cases[] = {
        {"the block in use", live, DeviceFrame::kCmdBlock, ""},
        {"a stored group", group4, DeviceFrame::kCmdStoredGroup, ""},
        {"lower-case digits", lowerCase(live), DeviceFrame::kCmdBlock, ""},
        {"from another amplifier",
         toHex(DeviceFrame{6, DeviceFrame::kData, 0, DeviceFrame::kCmdBlock, 0, payload}.bytes()),
         DeviceFrame::kCmdBlock, ""},
        {"a group byte that is not its line's", withByte(group4, DeviceFrame::kGroupAt, 17, true),
         DeviceFrame::kCmdStoredGroup, ""},
        {"a payload digit changed", withByte(live, payloadAt, flipped, false),
         DeviceFrame::kCmdBlock, "check byte"},
        {"the check byte changed",
         withByte(live, checkAt, live[2 * checkAt] == '0' ? 0xF0 : 0x00, false),
         DeviceFrame::kCmdBlock, "check byte"},
        {"a sync byte", withByte(live, 1, 0xA4, true), DeviceFrame::kCmdBlock, "begins A5A4A5"},
        {"a write, not an answer", withByte(live, DeviceFrame::kKindAt, DeviceFrame::kWrite, true),
         DeviceFrame::kCmdBlock, "kind A1"},
        {"a stored group as the block in use", group4, DeviceFrame::kCmdBlock,
         "command 29 (a stored group), not 28 (the block in use)"},
        {"the block in use as a stored group", live, DeviceFrame::kCmdStoredGroup,
         "command 28 (the block in use), not 29 (a stored group)"},
        {"another length", withByte(live, DeviceFrame::kLengthAt, 0x00, true),
         DeviceFrame::kCmdBlock, "length 64, not 320"},
        {"the end byte", withByte(live, checkAt + 1, 0xAB, false), DeviceFrame::kCmdBlock,
         "end byte AB"},
        {"not a frame", live.substr(2), DeviceFrame::kCmdBlock, "not a block frame"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto problem = blockFrameProblem(c.blockText, c.command);
        if (c.problem.empty())
            EXPECT_EQ(problem, std::nullopt);
        else
            EXPECT_THAT(problem.value_or(""), testing::HasSubstr(c.problem));
    }
}

TEST(BlockFrameCheck, TheFirstDamagedFrameOfARecordIsFoundBeforeAnythingIsSent) {
    AmplifierRecord record;
    const auto payload = test::payloadOf(DeviceState{});
    record.liveBlockText = test::blockTextOf(payload);
    for (std::uint8_t g = 1; g <= AmplifierRecord::kGroups; ++g)
        record.groupBlockTexts.push_back(
            test::blockTextOf(payload, DeviceFrame::kCmdStoredGroup, g));
    EXPECT_EQ(firstDamagedFrame(record, true, true), std::nullopt);

    // Line 7 and the block in use stale: each is found where it is asked for.
    const auto stale = [](std::string text) {
        // Digit 40 belongs to byte 20, inside the payload; a different digit there no longer
        // agrees with the check byte.
        text[40] = text[40] == '0' ? '1' : '0';
        return text;
    };
    record.groupBlockTexts[6] = stale(record.groupBlockTexts[6]);
    record.liveBlockText = stale(record.liveBlockText);
    const auto both = firstDamagedFrame(record, true, true);
    ASSERT_TRUE(both);
    // Both are stale, yet group 7 is named: the groups are looked at before the block in use, for
    // which group is 0.
    EXPECT_EQ(both->group, 7);
    EXPECT_THAT(both->problem, testing::HasSubstr("check byte"));
    const auto live = firstDamagedFrame(record, true, false);
    ASSERT_TRUE(live);
    EXPECT_EQ(live->group, 0);
    EXPECT_EQ(firstDamagedFrame(record, false, true)->group, 7);
}

}  // namespace
}  // namespace ampdesk

namespace ampdesk {
namespace {

// set's read-back: the frames of several settings, some in one section,
// taken by an amplifier, then its block held against them.
TEST(SectionWritesReadBack, EachSectionIsHeldAgainstItsLastWrite) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> settings;
        bool amplifierKeepsThem;
        std::optional<std::string> mismatchedSection;
    };
    const Case cases[] = {
        {"two values of one band",
         {{"master.eq2.gain", "3"}, {"master.eq2.freq", "300"}},
         true,
         {}},
        {"type then gain of a band",
         {{"master.eq5.type", "LS"}, {"master.eq5.gain", "-3"}},
         true,
         {}},
        {"one section written twice", {{"out1.gain", "-3"}, {"out1.gain", "-6"}}, true, {}},
        {"two sections", {{"out1.mute", "on"}, {"master.hp.freq", "80"}}, true, {}},
        {"an amplifier that keeps nothing", {{"master.eq2.gain", "3"}}, false, "section 30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VirtualAmplifier amp(4);
        DeviceState state;
        // Settings are applied to a state decoded from the amplifier's own block, so both start
        // out alike.
        BlockCodec::DecodeBlockText(toHex(amp.blockAnswer().bytes()), state);
        std::vector<DeviceFrame> sent;
        for (const auto& [name, value] : c.settings) {
            const auto r = applySetting(state, amp.wireId(), name, value);
            ASSERT_TRUE(r.ok) << r.error;
            for (const auto& f : r.frames) {
                // A frame counts as sent even when the amplifier does not take it, which is how
                // the last case gets a block that disagrees.
                if (c.amplifierKeepsThem) amp.handle(f);
                sent.push_back(f);
            }
        }
        // For out1.gain set to -3 and then -6 the block holds -6. It differs from the first frame
        // and matches the second, so the comparison has to use the last write of each section.
        const auto mismatch = sectionWritesMismatch(sent, amp.blockAnswer());
        EXPECT_EQ(mismatch ? std::optional<std::string>(mismatch->step) : std::nullopt,
                  c.mismatchedSection);
    }
}

}  // namespace
}  // namespace ampdesk
