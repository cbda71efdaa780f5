/*
 * Checks the transfer of an amplifier's 20 stored groups to a text file and back, for both
 * editions. Saving requests the groups in turn with command 0x29, collects each answer as a line
 * of hex digits and asks for a file name after the twentieth. Loading checks the entire file
 * before it writes the first group, and reads the names again at the end. The tests also look at
 * timers and the lock after success, a time-out or a lost connection, since a transfer must not
 * leave the window locked.
 */
#include <gtest/gtest.h>

#include "eight_group_file.h"
#include "presets_test_fixture.h"
#include "save_lines.h"
#include "text_lines.h"

namespace ampdesk::test {
namespace {

using EightFileTest = PresetsCoreTest;

constexpr const char* kEightFilePath = "/pc/8MZ_710";
constexpr int kGroups = 20;

// Stored group g of the first amplifier: the factory block with bytes told
// apart by the group.
VirtualAmplifier::Block groupBlock(int g) {
    // Byte 0 (101 to 120) and byte 200 (1 to 20) differ in every group, which exposes a swapped or
    // repeated one. The low half of byte 319 repeats after 16 groups, so 1 and 17 share F1, but as
    // the last byte it shows that the end of the block arrives too.
    auto block = VirtualAmplifier::defaultBlock();
    block[0] = static_cast<std::uint8_t>(100 + g);
    block[200] = static_cast<std::uint8_t>(g);
    block[319] = static_cast<std::uint8_t>(0xF0 | (g & 0x0F));
    return block;
}

TEST_P(EightFileTest, AllTwentyGroupsSurviveARoundTripThroughTheFile) {
    auto& amp = line.addAmplifier(2);
    for (int g = 1; g <= kGroups; ++g) amp.setStoredGroup(g, groupBlock(g));
    connectTo(2);

    // Save: 20 requests 700 ms apart, then the dialog.
    dialogs.answerSave(kEightFilePath);
    const auto from = written.size();
    const auto t0 = clock.now();
    core->eightGroups().Button4Click();
    EXPECT_TRUE(protocol.has("showProgress transfer"));
    // The twentieth request leaves at 50 + 20 x 700 = 14050 ms, so 15 s covers its answer and the
    // save.
    clock.advance(15000);
    const auto requests = framesOf(0xA2, 0x29, from);
    ASSERT_EQ(requests.size(), 20u);
    for (std::size_t i = 0; i < requests.size(); ++i) {
        EXPECT_EQ(requests[i].bytes[5], i + 1);
        EXPECT_EQ(requests[i].at - t0, 50 + 700 * static_cast<std::int64_t>(i + 1));
    }
    // 0x14 is group 20, and the check byte is 01 ^ A2 ^ 14 ^ 29 = 9E.
    EXPECT_EQ(toHex(requests[19].bytes),
              "A5A5A501A214290000009E"
              "AA");
    std::string expected;
    // A line is the whole answer in hex: a 10-byte header and 322 more bytes give 664 digits,
    // followed by the break.
    for (int g = 1; g <= kGroups; ++g)
        expected += toHex(amp.storedGroupAnswer(static_cast<std::uint8_t>(g)).bytes()) + "\r\n";
    ASSERT_EQ(files.file(kEightFilePath), expected);
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_TRUE(clock.isRunning("Timer1"));
    EXPECT_FALSE(core->engine().flags().collecting());

    // Everything changed in the amplifier; the file brings it back.
    for (int g = 1; g <= kGroups; ++g) amp.setStoredGroup(g, VirtualAmplifier::defaultBlock());
    // The load must not overwrite this name, which was set after the file was saved; it shows up
    // in the lists at the end.
    amp.setGroupName(1, {'n', 'e', 'w'});
    dialogs.answerOpen(kEightFilePath);
    protocol.clear();
    const auto loadFrom = written.size();
    core->eightGroups().Button5Click();
    // Twenty groups at 1050 ms each take 21 s; the rest leaves room for the name request.
    clock.advance(23000);
    for (int g = 1; g <= kGroups; ++g) EXPECT_EQ(amp.storedGroup(g), groupBlock(g)) << g;
    // Each group as a header and, 50 ms later, its payload; a group a second.
    std::vector<Written> pieces;
    // The size picks out the group writes: 10 bytes are a header, and 322 are 320 data bytes, the
    // check byte and AA.
    for (const auto& w : writesSince(loadFrom))
        if (w.bytes.size() == 10 || w.bytes.size() == 322) pieces.push_back(w);
    ASSERT_EQ(pieces.size(), 40u);
    for (int g = 1; g <= kGroups; ++g) {
        // Group g has its header at piece 2g - 2 and its payload at 2g - 1, so the header before
        // it is at 2g - 4. Headers are 1050 ms apart: 50 ms up to the payload and one second after
        // it.
        const auto& header = pieces[static_cast<std::size_t>(2 * g - 2)];
        const auto& payload = pieces[static_cast<std::size_t>(2 * g - 1)];
        EXPECT_EQ(header.bytes[5], g);
        EXPECT_EQ(payload.at - header.at, 50);
        if (g > 1) {
            EXPECT_EQ(header.at - pieces[static_cast<std::size_t>(2 * g - 4)].at, 1050);
        }
    }
    EXPECT_EQ(toHex(pieces[0].bytes), "A5A5A501A10129000140");
    const auto& headers = pieces;
    // Then the names are read again and fill the lists.
    ASSERT_EQ(framesOf(0xA2, 0x26, loadFrom).size(), 1u);
    // Index 39 is the last of the 40 pieces, the payload of group 20, so the name request waits a
    // full second after it.
    EXPECT_GE(framesOf(0xA2, 0x26, loadFrom)[0].at - headers[39].at, 1000);
    EXPECT_TRUE(protocol.has("presetLists Usr0:new|"));
    EXPECT_EQ(protocol.named("progress").back(), "progress 100");
    EXPECT_EQ(protocol.named("unlock").size(), 1u);
    EXPECT_TRUE(clock.isRunning("Timer1"));
    EXPECT_TRUE(clock.isRunning("sendTimer"));
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_P(EightFileTest, NineteenAnswersTimeOutAndALateTwentiethStillSaves) {
    auto& amp = line.addAmplifier(1);
    connectTo(1);
    dialogs.answerSave(kEightFilePath);
    // Silent from just before the 20th request (50 + 20 x 700 ms after the click).
    line.faults().silentAfterMs = line.now() + 50 + 20 * 700 - 10;
    core->eightGroups().Button4Click();
    clock.advance(16000 - 1);
    EXPECT_TRUE(dialogs.messages().empty());
    clock.advance(1);
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{text(PresetsText::Overtime)});
    EXPECT_EQ(core->eightGroups().RzMemo1().size(), 19u);
    // The time-out unlocks the window and restarts polling but keeps collecting, with its 19 lines
    // in place. That is what lets a late answer complete the file.
    EXPECT_TRUE(core->engine().flags().collecting());
    EXPECT_TRUE(protocol.has("unlock"));
    EXPECT_TRUE(clock.isRunning("Timer1"));
    for (const auto& r : dialogs.records()) EXPECT_NE(r.kind, ScriptedDialogs::Kind::Save);
    EXPECT_FALSE(files.file(kEightFilePath));

    // The missing answer comes after all: collected, and the file is saved.
    line.faults().silentAfterMs.reset();
    // Emptied so that the injected answer is not joined to characters received earlier.
    core->engine().link().RxHexBuffer.clear();
    port.inject(amp.storedGroupAnswer(20).bytes());
    clock.advance(100);
    ASSERT_TRUE(files.file(kEightFilePath));
    EXPECT_EQ(splitLines(*files.file(kEightFilePath)).size(), 20u);
    EXPECT_FALSE(core->engine().flags().collecting());
}

TEST_P(EightFileTest, BadFilesAreRejectedBeforeAnythingIsSent) {
    auto& amp = line.addAmplifier(1);
    connectTo(1);
    const std::string good = toHex(amp.storedGroupAnswer(1).bytes());
    auto lines = [&](int n) {
        std::string text;
        for (int i = 0; i < n; ++i) text += good + "\r\n";
        return text;
    };
    // Just the last of the 664 digits is replaced, so the line count and length are right and the
    // check has to read to the very end.
    std::string lastBad = lines(19) + good.substr(0, 663) + "X\r\n";
    // 12 + 1 + 7 lines make the right count of 20, so only the blank can cause the rejection.
    std::string midBad = lines(12) + good + " \r\n" + lines(7);
    const struct {
        const char* what;
        std::string contents;
        bool message;
    } cases[] = {
        {"a single-group file", good + "\r\n", true},
        {"20 lines and a blank 21st", lines(20) + "\r\n", true},
        {"19 lines", lines(19), true},
        {"21 lines", lines(21), true},
        {"the last line damaged", lastBad, true},
        {"a trailing blank on line 13", midBad, true},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        files.setFile(kEightFilePath, c.contents);
        dialogs.answerOpen(kEightFilePath);
        dialogs.clear();
        const auto from = written.size();
        core->eightGroups().Button5Click();
        // Time enough for a first group to go out, had the file been accepted.
        clock.advance(3000);
        EXPECT_TRUE(framesOf(0xA1, 0x29, from).empty());
        // An empty file is passed over without a message, unlike the other cases.
        EXPECT_EQ(dialogs.messages(), c.message
                                          ? std::vector<std::string>{text(FilesText::FileDamaged)}
                                          : std::vector<std::string>{});
        EXPECT_TRUE(clock.isRunning("Timer1"));
    }
    // Cancelling the dialog says nothing and polling goes on.
    dialogs.clear();
    core->eightGroups().Button5Click();
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_TRUE(clock.isRunning("Timer1"));
}

TEST_P(EightFileTest, SingleLoaderRejectsTheEightGroupFile) {
    line.addAmplifier(1);
    connectTo(1);
    auto& amp = line.amplifier(0);
    // Each line is a valid answer by itself, so the single loader has to refuse the file for its
    // amount of text.
    std::string eight;
    for (int g = 1; g <= kGroups; ++g)
        eight += toHex(amp.storedGroupAnswer(static_cast<std::uint8_t>(g)).bytes()) + "\r\n";
    files.setFile(kEightFilePath, eight);
    dialogs.answerOpen(kEightFilePath);
    const auto from = written.size();
    core->singleGroup().Button7Click();
    EXPECT_TRUE(framesOf(0xA1, 0x28, from).empty());
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{text(FilesText::FileDamaged)});
}

TEST_P(EightFileTest, FailedWriteKeepsTheOldFileAndSaysWhy) {
    line.addAmplifier(1);
    connectTo(1);
    files.setFile(kEightFilePath, "old\r\n");
    // Room for half of the 20 lines.
    files.failWritesAfter(10 * 666, "No space left on device");
    dialogs.answerSave(kEightFilePath);
    core->eightGroups().Button4Click();
    clock.advance(15000);
    // A line takes 664 digits and a two-character break, 666 in all, so the write fails after ten
    // lines. It is tried once, and the old contents must still be there.
    EXPECT_EQ(files.writeAttempts(), 1);
    EXPECT_EQ(files.file(kEightFilePath), "old\r\n");
    ASSERT_EQ(dialogs.messages(),
              std::vector<std::string>{fileErrorMessage(kEightFilePath, "No space left on device")});
    EXPECT_EQ(dialogs.records().back().icon, MessageIcon::Error);
    const auto& save = dialogs.records().front();
    EXPECT_EQ(save.file.defaultName, text(FilesText::EightFileName));
    EXPECT_EQ(save.file.filterLabel, text(FilesText::EightFileLabel));
}

TEST_P(EightFileTest, LoadStopsWhenTheConnectionEnds) {
    auto& amp = line.addAmplifier(1);
    connectTo(1);
    std::string file;
    for (int g = 1; g <= kGroups; ++g)
        file += toHex(amp.storedGroupAnswer(static_cast<std::uint8_t>(g)).bytes()) + "\r\n";
    files.setFile(kEightFilePath, file);
    dialogs.answerOpen(kEightFilePath);
    core->eightGroups().Button5Click();
    clock.advance(3500);  // three groups written
    disconnect();
    const auto from = written.size();
    // Long enough for the other 17 groups and the name request, had the load gone on.
    clock.advance(25000);
    EXPECT_TRUE(framesOf(0xA1, 0x29, from).empty());
    EXPECT_TRUE(framesOf(0xA2, 0x26, from).empty());
    EXPECT_FALSE(clock.isRunning("Timer1"));
    // Equal counts mean that the broken-off load released the lock it took.
    EXPECT_EQ(protocol.named("lock").size(), protocol.named("unlock").size());
}

INSTANTIATE_TEST_SUITE_P(Editions, EightFileTest, testing::Values(Edition::A, Edition::B),
                         editionName);

}  // namespace
}  // namespace ampdesk::test
