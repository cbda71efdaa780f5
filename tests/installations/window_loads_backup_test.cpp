// A backup's group files are the window's own: its single- and eight-group
// loads take them as they are and put them into another amplifier.
#include <gtest/gtest.h>

#include "../core/presets_test_fixture.h"
#include "backup_folder.h"

namespace ampdesk::test {
namespace {

using WindowLoadsBackup = PresetsCoreTest;

// Seeds give blocks that differ in three places: seed 3 sets byte 0 to 43, byte 37 to 15 and byte
// 319 to 3. Byte 37 holds its value without wrapping up to seed 51.
VirtualAmplifier::Block markedBlock(int seed) {
    auto block = VirtualAmplifier::defaultBlock();
    block[0] = static_cast<std::uint8_t>(40 + seed);
    block[37] = static_cast<std::uint8_t>(seed * 5);
    block[319] = static_cast<std::uint8_t>(seed);
    return block;
}

// What a backup of amp holds: the answers it sends, as the reads record them.
AmplifierRecord recordOf(const VirtualAmplifier& amp) {
    AmplifierRecord r;
    // Port and shown ID reappear in the backup's file names: COM4 and 3 give COM4-id3-live.txt.
    r.port = "COM4";
    r.shownId = amp.shownId();
    r.liveBlockText = toHex(amp.blockAnswer().bytes());
    // Groups count from 1 but the lists from 0, so group g ends up at index g - 1.
    for (int g = 1; g <= AmplifierRecord::kGroups; ++g) {
        r.groupBlockTexts.push_back(
            toHex(amp.storedGroupAnswer(static_cast<std::uint8_t>(g)).bytes()));
        r.names.push_back(amp.groupName(g));
    }
    return r;
}

// The reference points into the list passed in, which must outlive it and hold at least one file.
// A missing name fails the test without stopping it, and the first file stands in as the return
// value.
const BackupFile& fileNamed(const std::vector<BackupFile>& files, const std::string& name) {
    for (const auto& f : files)
        if (f.name == name) return f;
    ADD_FAILURE() << name << " is not in the backup";
    return files.front();
}

TEST_P(WindowLoadsBackup, LiveAndGroupFilesGoIntoAnotherAmplifier) {
    VirtualAmplifier source(3);
    source.setLiveBlock(markedBlock(0));
    // Seed 0 is the live block and seed g is group g, so a group written to the wrong place shows
    // up as a difference.
    for (int g = 1; g <= AmplifierRecord::kGroups; ++g) source.setStoredGroup(g, markedBlock(g));
    const auto backup = backupFiles(BackupContents{{recordOf(source)}});
    ASSERT_TRUE(backup.ok) << backup.error;
    files.setFile("/pc/live.txt", fileNamed(backup.files, "COM4-id3-live.txt").text);
    files.setFile("/pc/groups.txt", fileNamed(backup.files, "COM4-id3-groups.txt").text);

    VirtualAmplifier& target = connectTo(7);
    // Without this difference beforehand, the later comparison would pass even if the load did
    // nothing.
    ASSERT_NE(target.liveBlock(), source.liveBlock());
    // The dialog's answer is set before the click that asks for a file.
    dialogs.answerOpen("/pc/live.txt");
    core->singleGroup().Button7Click();
    clock.advance(1000);
    EXPECT_EQ(target.liveBlock(), source.liveBlock());

    dialogs.answerOpen("/pc/groups.txt");
    core->eightGroups().Button5Click();
    // The group load is given far more simulated time than the single one before its results are
    // compared.
    clock.advance(23000);
    for (int g = 1; g <= AmplifierRecord::kGroups; ++g)
        EXPECT_EQ(target.storedGroup(g), source.storedGroup(g)) << "group " << g;
    EXPECT_TRUE(dialogs.messages().empty()) << testing::PrintToString(dialogs.messages());
}

INSTANTIATE_TEST_SUITE_P(Editions, WindowLoadsBackup, testing::Values(Edition::A, Edition::B),
                         editionName);

}  // namespace
}  // namespace ampdesk::test
