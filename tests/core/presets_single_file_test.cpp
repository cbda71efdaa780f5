/*
 * Checks saving an amplifier's current block to a file as one line of hex digits and loading such
 * a file into another amplifier, for both editions. A save requests the block, waits for the
 * answer with a pending flag set, and only then opens the dialog and writes. A load checks the
 * text first, then sends the data with a header and check byte made for the connected amplifier.
 * While the flag is set, an arriving block goes to the file and not to the window, so it must be
 * cleared when a save is cancelled, times out or loses its connection.
 */
#include <gtest/gtest.h>

#include "presets_test_fixture.h"
#include "save_lines.h"

namespace ampdesk::test {
namespace {

using SingleFileTest = PresetsCoreTest;

// A factory block told apart by a few bytes.
VirtualAmplifier::Block distinctBlock(int seed) {
    // Seed 3 puts 13, 9 and 3 in these bytes and seed 7 puts 17, 21 and 7. One of them is the last
    // byte, so a block cut short is noticed.
    auto block = VirtualAmplifier::defaultBlock();
    block[0] = static_cast<std::uint8_t>(10 + seed);
    block[8] = static_cast<std::uint8_t>(3 * seed);
    block[319] = static_cast<std::uint8_t>(seed);
    return block;
}

// The line a save should write, without its break: the amplifier's whole answer frame, not just
// the 320 data bytes.
std::string blockLine(const VirtualAmplifier& amp) {
    return toHex(amp.blockAnswer().bytes());
}

constexpr const char* kSingleFilePath = "/pc/MZ_710";

class SingleFileRoundTrip : public SingleFileTest {
protected:
    // The block of the amplifier with ID 3 saved to kSingleFilePath, then the
    // connection moved to the amplifier with ID 7.
    void saveFromThreeAndMoveToSeven() {
        // Amplifier 7 is given no block here, so a later match with amplifier 3 can only come from
        // the load.
        three = &line.addAmplifier(3);
        three->setLiveBlock(distinctBlock(3));
        seven = &line.addAmplifier(7);
        connectTo(3);
        dialogs.answerSave(kSingleFilePath);
        core->singleGroup().Button6Click();
        clock.advance(1000);
        ASSERT_EQ(files.file(kSingleFilePath), blockLine(*three) + "\r\n");
        disconnect();
        connectTo(7);
        // Drops what the save and the reconnect logged, so that the tests see just the effects of
        // the load.
        dialogs.clear();
        protocol.clear();
    }
    // Both stay null until saveFromThreeAndMoveToSeven has run.
    VirtualAmplifier* three = nullptr;
    VirtualAmplifier* seven = nullptr;
};

TEST_P(SingleFileRoundTrip, FileFromIdThreeLoadsIntoIdSevenWithItsOwnHeaderAndCheckByte) {
    saveFromThreeAndMoveToSeven();
    ASSERT_NE(seven->liveBlock(), three->liveBlock());
    dialogs.answerOpen(kSingleFilePath);
    const auto from = written.size();
    // Measured across the whole click: 100 ms between the two writes and 8000 ms of pause give the
    // 8100 expected below.
    const auto t0 = clock.now();
    core->singleGroup().Button7Click();

    // The header, 100 ms later the payload with a check byte for ID 7.
    const auto writes = writesSince(from);
    ASSERT_EQ(writes.size(), 2u);
    // 06 is the wire ID of amplifier 7. Byte 5 is 00 where a stored group would have its number,
    // and 0140 is the length, 320.
    EXPECT_EQ(toHex(writes[0].bytes), "A5A5A506A10028000140");
    ASSERT_EQ(writes[1].bytes.size(), 322u);
    EXPECT_EQ(writes[1].at - writes[0].at, 100);
    // The header's share of the check byte is the wire ID 06 and A1 ^ 28 ^ 01 ^ 40 = C8; the loop
    // adds the 320 data bytes.
    std::uint8_t check = 0x06 ^ 0xC8;
    for (int k = 0; k < 320; ++k) check ^= writes[1].bytes[static_cast<std::size_t>(k)];
    EXPECT_EQ(writes[1].bytes[320], check);
    EXPECT_EQ(writes[1].bytes[321], 0xAA);
    EXPECT_EQ(seven->liveBlock(), three->liveBlock());
    EXPECT_EQ(three->liveBlock(), distinctBlock(3));

    // The click returns after the 8-second pause with the bar full.
    EXPECT_EQ(clock.now() - t0, 8100);
    EXPECT_EQ(protocol.named("progress").size(), 10u);
    EXPECT_EQ(protocol.named("progress").back(), "progress 100");
    EXPECT_TRUE(protocol.has("showProgress transfer"));
    EXPECT_EQ(protocol.named("unlock").size(), 1u);
    EXPECT_TRUE(protocol.has("slider"));  // the file's block is shown
    EXPECT_TRUE(clock.isRunning("Timer1"));
    // Edits made after the load are sent again.
    EXPECT_TRUE(clock.isRunning("sendTimer"));
    EXPECT_TRUE(dialogs.messages().empty());
    // A complete block answer is 664 digits, so a shorter buffer cannot hold one that might be
    // taken for a later answer.
    EXPECT_TRUE(core->engine().link().RxHexBuffer.size() < 664);
}

TEST_P(SingleFileRoundTrip, FileVariantsAreLoadedOrRejectedAsDamaged) {
    saveFromThreeAndMoveToSeven();
    const std::string line = *files.file(kSingleFilePath);
    const std::string hexText = line.substr(0, 664);
    std::string lower = hexText;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string eightGroups;
    for (int i = 0; i < 20; ++i) eightGroups += line;
    std::string notHex = hexText;
    notHex[300] = 'G';
    // Line breaks are skipped wherever they stand: 100 + 500 + 64 digits still make 664. A blank
    // is not skipped and counts as damage. An empty file is reported here, whereas the eight-group
    // loader passes over it in silence.
    const struct {
        const char* what;
        std::string contents;
        bool good;
    } cases[] = {
        {"one line", line, true},
        {"without a final break", hexText, true},
        {"split over three lines",
         hexText.substr(0, 100) + "\r\n" + hexText.substr(100, 500) + "\n" + hexText.substr(600) +
             "\r\n",
         true},
        {"lower case", lower + "\r\n", true},
        {"a trailing blank", hexText + " \r\n", false},
        {"an eight-group file", eightGroups, false},
        {"one character short", hexText.substr(1) + "\r\n", false},
        {"not hexadecimal", notHex + "\r\n", false},
        {"empty", "", false},
        {"blank lines only", "\r\n\r\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Reset for every case, since an earlier good file would leave its block here and hide a
        // load that did nothing.
        seven->setLiveBlock(distinctBlock(7));
        files.setFile("/pc/variant", c.contents);
        dialogs.answerOpen("/pc/variant");
        dialogs.clear();
        const auto from = written.size();
        core->singleGroup().Button7Click();
        clock.advance(600);
        const bool blockWritten = !framesOf(0xA1, 0x28, from).empty();
        EXPECT_EQ(blockWritten, c.good);
        if (c.good) {
            EXPECT_EQ(seven->liveBlock(), three->liveBlock());
            EXPECT_TRUE(dialogs.messages().empty());
        } else {
            EXPECT_EQ(seven->liveBlock(), distinctBlock(7));
            EXPECT_EQ(dialogs.messages(), std::vector<std::string>{text(FilesText::FileDamaged)});
        }
        EXPECT_TRUE(clock.isRunning("Timer1"));
    }
}

TEST_P(SingleFileTest, UnreadableFileIsReportedAndNothingIsSent) {
    connectTo(1);
    // These contents would count as damaged if they were read, so the message tells which check
    // spoke: it has to be the read error with its reason.
    files.setFile(kSingleFilePath, "whatever");
    files.failRead(kSingleFilePath, "Permission denied");
    dialogs.answerOpen(kSingleFilePath);
    const auto from = written.size();
    core->singleGroup().Button7Click();
    clock.advance(600);
    EXPECT_TRUE(framesOf(0xA1, 0x28, from).empty());
    ASSERT_EQ(dialogs.messages(),
              std::vector<std::string>{fileErrorMessage(kSingleFilePath, "Permission denied")});
    EXPECT_EQ(dialogs.records().back().icon, MessageIcon::Error);
    EXPECT_TRUE(clock.isRunning("Timer1"));
}

TEST_P(SingleFileTest, CancelledDialogsSendAndWriteNothingAndPollingGoesOn) {
    connectTo(1);
    const auto from = written.size();
    core->singleGroup().Button7Click();  // open dialog cancelled
    EXPECT_TRUE(framesOf(0xA1, 0x28, from).empty());
    EXPECT_TRUE(clock.isRunning("Timer1"));

    core->singleGroup().Button6Click();  // save dialog cancelled
    // The save dialog appears once the block has arrived, so time must pass before the cancel
    // takes effect.
    clock.advance(1000);
    EXPECT_EQ(files.writeAttempts(), 0);
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_FALSE(core->engine().flags().singleSavePending());
    EXPECT_TRUE(clock.isRunning("Timer1"));
    EXPECT_TRUE(clock.isRunning("sendTimer"));
    EXPECT_EQ(protocol.named("lock").size(), protocol.named("unlock").size());
    // The dialog offers this edition's name and label.
    const auto& save = dialogs.records().back();
    EXPECT_EQ(save.kind, ScriptedDialogs::Kind::Save);
    EXPECT_EQ(save.file.defaultName, text(FilesText::SingleFileName));
    EXPECT_EQ(save.file.filterLabel, text(FilesText::SingleFileLabel));
}

TEST_P(SingleFileTest, FailedWriteKeepsTheOldFileAndSaysWhy) {
    auto& amp = line.addAmplifier(1);
    amp.setLiveBlock(distinctBlock(1));
    connectTo(1);
    files.setFile(kSingleFilePath, "old contents\r\n");
    // The line with its break is 666 characters, so the write fails partway through it and must
    // not leave half a line in the old file's place.
    files.failWritesAfter(300, "No space left on device");
    dialogs.answerSave(kSingleFilePath);
    core->singleGroup().Button6Click();
    clock.advance(1000);
    EXPECT_EQ(files.writeAttempts(), 1);
    EXPECT_EQ(files.file(kSingleFilePath), "old contents\r\n");
    ASSERT_EQ(dialogs.messages(),
              std::vector<std::string>{fileErrorMessage(kSingleFilePath, "No space left on device")});
    EXPECT_EQ(dialogs.records().back().icon, MessageIcon::Error);
}

TEST_P(SingleFileTest, SaveAnswerIsNotAppliedToTheWindow) {
    auto& amp = line.addAmplifier(1);
    connectTo(1);
    // Changed after connecting, so the window still shows the earlier block and applying the
    // answer would be logged as a slider call.
    amp.setLiveBlock(distinctBlock(5));
    protocol.clear();
    dialogs.answerSave(kSingleFilePath);
    core->singleGroup().Button6Click();
    clock.advance(1000);
    EXPECT_EQ(files.file(kSingleFilePath), blockLine(amp) + "\r\n");
    EXPECT_FALSE(protocol.has("slider"));
    // The memo keeps the line without the break that the file has.
    EXPECT_EQ(core->singleGroup().RzMemo1(), std::vector<std::string>{blockLine(amp)});
}

TEST_P(SingleFileTest, UnansweredSaveDoesNotCaptureTheNextConnectionsBlock) {
    line.addAmplifier(1);
    connectTo(1);
    line.faults().dropCommand = 0x28;
    core->singleGroup().Button6Click();
    clock.advance(1000);
    EXPECT_TRUE(core->engine().flags().singleSavePending());
    EXPECT_FALSE(clock.isRunning("Timer1"));  // waits for the answer
    disconnect();

    line.faults().dropCommand.reset();
    protocol.clear();
    dialogs.answerSave(kSingleFilePath);  // must not be asked for
    // Connecting reads the current block too. A flag kept from the lost save would divert that
    // block to the file dialog; the slider call shows that it reached the window.
    connectTo(1);
    EXPECT_TRUE(protocol.has("slider"));
    EXPECT_TRUE(protocol.has("presetLists"));
    EXPECT_TRUE(dialogs.records().empty());
    EXPECT_FALSE(files.file(kSingleFilePath));
    EXPECT_FALSE(core->engine().flags().singleSavePending());
    EXPECT_TRUE(clock.isRunning("Timer1"));
}

// A save whose answer is lost gives up like the other transfers: the time-out
// message, then edits go out again and the next block is applied, not saved.
TEST_P(SingleFileTest, UnansweredSaveTimesOutAndTheLinkWorksAgain) {
    auto& amp = line.addAmplifier(1);
    amp.setStoredGroup(2, distinctBlock(2));
    connectTo(1);
    line.faults().dropCommand = 0x28;
    dialogs.answerSave(kSingleFilePath);  // must not be asked for
    core->singleGroup().Button6Click();
    // The checks stand 200 ms before and 200 ms after the nominal time, which leaves room for a
    // short delay between the click and the start of the count.
    clock.advance(SingleGroupTransfer::kSaveTimeoutMs - 200);
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_TRUE(core->engine().flags().singleSavePending());
    clock.advance(400);
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{text(PresetsText::Overtime)});
    EXPECT_FALSE(core->engine().flags().singleSavePending());
    EXPECT_TRUE(clock.isRunning("Timer1"));
    EXPECT_TRUE(link.PortOpen()) << "the amplifier still answers polls";

    // An edit reaches the amplifier.
    const auto from = written.size();
    // Writing the state sends nothing by itself; MarkSection queues the master's main message,
    // which goes out as a single write with command 0x03. Command 0x28 is still being dropped at
    // this point.
    core->state().Master.Volume = 151;
    core->engine().MarkSection(SendScheduler::kMasterMain);
    clock.advance(1000);
    EXPECT_EQ(framesOf(DeviceFrame::kWrite, 0x03, from).size(), 1u);

    // A preset load's block is applied, not written to a file.
    line.faults().dropCommand.reset();
    // Index 1 recalls group 2, stored at the start of the test. The scripted save answer is still
    // unused, so a block mistaken for the save would really produce the file.
    presets.loadIndex = 1;
    core->presets().RzButton9Click();
    clock.advance(2000);
    EXPECT_EQ(amp.liveBlock(), distinctBlock(2));
    EXPECT_FALSE(files.file(kSingleFilePath));
    // The one message is the earlier time-out; the load adds none.
    EXPECT_EQ(dialogs.messages().size(), 1u);
    EXPECT_FALSE(core->engine().flags().presetLoadPending());
}

TEST_P(SingleFileTest, ButtonsDoNothingWithoutAConnection) {
    // Both buttons return before opening a dialog or setting the pending flag, which no answer
    // could clear without a connection.
    core->singleGroup().Button6Click();
    core->singleGroup().Button7Click();
    EXPECT_TRUE(written.empty());
    EXPECT_TRUE(dialogs.records().empty());
    EXPECT_FALSE(core->engine().flags().singleSavePending());
}

// A TEST_P suite does not run until it is instantiated, and the derived fixture is a suite of its
// own, so both need an entry here.
INSTANTIATE_TEST_SUITE_P(Editions, SingleFileTest, testing::Values(Edition::A, Edition::B),
                         editionName);
INSTANTIATE_TEST_SUITE_P(Editions, SingleFileRoundTrip, testing::Values(Edition::A, Edition::B),
                         editionName);

}  // namespace
}  // namespace ampdesk::test
