/*
 * Drives an eight-group save up to its last step and makes the real file write fail. The fixture
 * feeds in the groups, answers the save dialog with a chosen path and moves the clock on, and the
 * transfer then writes through QtFileStore. Each test then checks that the target is as it was and
 * that the user got one error message naming it. Every test runs once per edition.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "../protocol/protocol_test_support.h"
#include "../support/as_unprivileged_user.h"
#include "eight_group_transfer.h"
#include "file_size_limit.h"
#include "qt_file_store.h"

namespace ampdesk::test {
namespace {

// The eight-group save's last step, the file written through the real
// file seam, when the write cannot be completed.
class EightGroupWriteTest : public testing::TestWithParam<Edition> {
protected:
    // The transfer is built from parts of p and from files, so both must be declared before it:
    // members are constructed in the order of their declaration, not of this list.
    EightGroupWriteTest()
        : p(GetParam()), transfer(p.engine, p.dialogs, p.transferView, files, [] {}) {}

    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    std::string path(const std::string& name) const {
        return (dir.path() + "/" + QString::fromStdString(name)).toStdString();
    }
    static void put(const std::string& path, const std::string& contents) {
        QFile file(QString::fromStdString(path));
        // ASSERT_TRUE leaves only this helper, not the test that called it, though the failure is
        // still recorded.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents.data(), static_cast<qint64>(contents.size()));
    }
    static std::string contentsOf(const std::string& path) {
        QFile file(QString::fromStdString(path));
        if (!file.open(QIODevice::ReadOnly)) return "<unreadable>";
        return file.readAll().toStdString();
    }
    // Twenty collected groups, then the save dialog answered with target.
    void saveTo(const std::string& target) {
        // The answer has to be in place before the groups are reported as collected, as that is
        // what leads to the dialog. The clock is moved last, so that work waiting for it is done
        // before the caller checks.
        p.dialogs.answerSave(target);
        for (int g = 0; g < EightGroupTransfer::kGroups; ++g)
            transfer.storedGroupArrived(std::string(664, 'C'));
        transfer.storedGroupsCollected();
        p.clock.advance(10);
    }
    void expectOnlyAnErrorMessageAbout(const std::string& target) {
        const auto messages = p.dialogs.messages();
        // Leaves the helper when the count is wrong, so messages[0] is not touched on an empty
        // list.
        ASSERT_EQ(messages.size(), 1u);
        // rfind with position 0 can only match at the start, so the message must begin with the
        // path on a line of its own. For "/proc/version", 13 characters, it must then be longer
        // than 14.
        EXPECT_EQ(messages[0].rfind(target + "\n", 0), 0u) << messages[0];
        EXPECT_GT(messages[0].size(), target.size() + 1) << "a reason is given";
        EXPECT_EQ(p.dialogs.records().back().icon, MessageIcon::Error);
    }

    QTemporaryDir dir;
    ProtocolFixture p;
    QtFileStore files;
    EightGroupTransfer transfer;
};

TEST_P(EightGroupWriteTest, DiskFillingUpHalfwayLeavesTheOldFile) {
    const std::string target = path("8MZ_710");
    const std::string old = "old\r\n";
    put(target, old);
    {
        // The whole file is 20 lines of 666 bytes, 13320 in all, and the limit of 6660 stops it
        // halfway. The block ends the limit before the results are read.
        FileSizeLimit limit(20 * 666 / 2);
        ASSERT_TRUE(limit.ok());
        saveTo(target);
    }
    EXPECT_EQ(contentsOf(target), old);
    // Hidden files are listed too, since a leftover temporary file could be one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"8MZ_710"});
    expectOnlyAnErrorMessageAbout(target);
}

TEST_P(EightGroupWriteTest, FolderChosenAsTheFileIsRefused) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    saveTo(path("folder"));
    EXPECT_TRUE(QFileInfo(QString::fromStdString(path("folder"))).isDir());
    expectOnlyAnErrorMessageAbout(path("folder"));
}

TEST_P(EightGroupWriteTest, ReadOnlyFolderKeepsTheOldFile) {
    asUnprivilegedUser(dir.path().toStdString(), [&] {
        ASSERT_TRUE(QDir(dir.path()).mkdir("locked"));
        const std::string target = path("locked/8MZ_710");
        put(target, "old\r\n");
        const QString folder = dir.path() + "/locked";
        // Without the owner's write bit no file can be created in the folder or renamed into it,
        // which is what a replacement needs. The bit is given back after the save so that the
        // temporary folder can be removed.
        ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        saveTo(target);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner);
        EXPECT_EQ(contentsOf(target), "old\r\n");
        expectOnlyAnErrorMessageAbout(target);
    });
}

// Read-only for root too: /proc takes no new files, so no temporary file
// can be made next to the target.
TEST_P(EightGroupWriteTest, FileOnAReadOnlyFileSystemStaysAsItWas) {
    const std::string target = "/proc/version";
    const std::string before = contentsOf(target);
    // Without a readable file there is nothing to compare, so the test is skipped and not failed.
    if (before == "<unreadable>") GTEST_SKIP() << "no /proc here";
    saveTo(target);
    EXPECT_EQ(contentsOf(target), before);
    expectOnlyAnErrorMessageAbout(target);
}

// editionName supplies the ending of each test's name, so a failure tells which edition it was.
INSTANTIATE_TEST_SUITE_P(Editions, EightGroupWriteTest, testing::Values(Edition::A, Edition::B),
                         editionName);

}  // namespace
}  // namespace ampdesk::test
