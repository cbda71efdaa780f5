/*
 * Checks QtFileStore against a real folder: what is written comes back byte for byte, and a write
 * that fails leaves the old file and nothing beside it. The fixture's helpers prepare and inspect
 * files with plain QFile and QDir, so the store is not used to prove itself. The failing cases use
 * impossible paths, a lowered file size limit and withdrawn permissions. Error texts are only
 * required to be there, not to have a certain wording.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "../support/as_unprivileged_user.h"
#include "file_size_limit.h"
#include "qt_file_store.h"

namespace ampdesk {
namespace {

// Every case runs in a fresh temporary folder on the real disk.
class QtFileStoreTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QtFileStore store;

    // When the folder could not be made, the fatal failure keeps the test body from running with a
    // useless path.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    std::string path(const std::string& name) const {
        return (dir.path() + "/" + QString::fromStdString(name)).toStdString();
    }
    static void put(const std::string& path, const std::string& contents) {
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Checks the written length as well, so a test cannot go on unnoticed with a file that was
        // only partly prepared.
        ASSERT_EQ(file.write(contents.data(), contents.size()),
                  static_cast<qint64>(contents.size()));
    }
    static std::string contentsOf(const std::string& path) {
        QFile file(QString::fromStdString(path));
        // The marker keeps a file that cannot be opened apart from an empty one, which would also
        // give no text.
        if (!file.open(QIODevice::ReadOnly)) return "<unreadable>";
        return file.readAll().toStdString();
    }
    // What the folder holds, so that a failed write is seen to leave no
    // temporary file behind.
    QStringList entries(const std::string& sub = {}) const {
        // Sorted by name so that the result can be compared with a fixed list; without
        // NoDotAndDotDot the entries "." and ".." would be in it as well. An empty sub lists the
        // temporary folder itself.
        return QDir(dir.path() + "/" + QString::fromStdString(sub))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
};

TEST_F(QtFileStoreTest, WritesAndReadsBackEveryByteUnderTheNameAsGiven) {
    const std::string file = path("组 8MZ_710");  // no extension is added
    const std::string text = std::string(664, 'A') + "\r\n" + std::string(664, 'b') + "\r\n";

    ASSERT_TRUE(store.writeText(file, text).ok);
    EXPECT_EQ(contentsOf(file), text);
    const auto read = store.readText(file);
    EXPECT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.text, text);
    // The same bytes cut into lines: the final CR LF makes no third, empty line.
    const auto lines = store.readLines(file);
    EXPECT_EQ(lines.lines,
              (std::vector<std::string>{std::string(664, 'A'), std::string(664, 'b')}));

    // 7 bytes replace 1332, so a write that did not shorten the file would leave a visible rest.
    ASSERT_TRUE(store.writeText(file, "short\r\n").ok);
    EXPECT_EQ(contentsOf(file), "short\r\n");
    EXPECT_EQ(entries(), QStringList{QString::fromStdString("组 8MZ_710")});
}

TEST_F(QtFileStoreTest, ReadFailuresCarryAMessage) {
    put(path("plain"), "AB\r\n");
    // One byte over the limit, the smallest size that has to be refused.
    put(path("huge"), std::string(FileStore::kMaxReadSize + 1, 'A'));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));

    const struct {
        const char* what;
        std::string path;
    } cases[] = {
        {"a missing file", path("missing")},
        {"a folder", path("folder")},
        {"below a regular file", path("plain/file")},
        {"a file far larger than ours", path("huge")},
    };
    // Uses readLines, so this also shows that a failure to read the text is passed on with its
    // message and with no lines.
    for (const auto& c : cases) {
        const auto read = store.readLines(c.path);
        EXPECT_FALSE(read.ok) << c.what;
        EXPECT_FALSE(read.error.empty()) << c.what;
        EXPECT_TRUE(read.lines.empty()) << c.what;
    }
}

TEST_F(QtFileStoreTest, AWriteThatCannotStartLeavesEverythingAsItWas) {
    put(path("plain"), "old\r\n");
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    put(path("folder/inside"), "kept\r\n");

    const struct {
        const char* what;
        std::string path;
    } cases[] = {
        {"a folder chosen", path("folder")},
        {"below a regular file", path("plain/file")},
        {"in a folder that does not exist", path("none/file")},
    };
    // A folder in the place of the file, a file in the place of a folder and a missing folder:
    // none may be removed, replaced or created to make the write possible.
    for (const auto& c : cases) {
        const auto written = store.writeText(c.path, "new\r\n");
        EXPECT_FALSE(written.ok) << c.what;
        EXPECT_FALSE(written.error.empty()) << c.what;
    }
    EXPECT_EQ(contentsOf(path("plain")), "old\r\n");
    EXPECT_EQ(contentsOf(path("folder/inside")), "kept\r\n");
    // The full listing shows that "none" was not created and that no temporary file remains; the
    // next one checks the same inside the folder that was chosen as the target.
    EXPECT_EQ(entries(), (QStringList{"folder", "plain"}));
    EXPECT_EQ(entries("folder"), QStringList{"inside"});
}

TEST_F(QtFileStoreTest, ADiskFillingUpMidWriteLeavesTheOldFileInPlace) {
    const std::string file = path("8MZ_710");
    const std::string old = std::string(664, 'C') + "\r\n";
    put(file, old);
    const std::string bigger(20 * 666 * 4, 'D');

    // Lives outside the block because the limit must be gone before the checks, while the result
    // is still needed there.
    FileWriteResult written;
    {
        // 4096 bytes are allowed and 53280 are offered, so the failure comes after part of the
        // data could have been written, not when the file is opened.
        test::FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.ok());
        written = store.writeText(file, bigger);
    }
    EXPECT_FALSE(written.ok);
    EXPECT_FALSE(written.error.empty());
    // The old text must be whole, not merely present: a store that emptied the target before
    // writing would fail here.
    EXPECT_TRUE(contentsOf(file) == old) << "the old file was replaced";
    EXPECT_EQ(entries(), QStringList{"8MZ_710"});
}

TEST_F(QtFileStoreTest, AReadOnlyFolderRefusesTheWriteAndKeepsTheOldFile) {
    // Run as an ordinary user, because root is not held back by the permissions set below.
    test::asUnprivilegedUser(dir.path().toStdString(), [&] {
        ASSERT_TRUE(QDir(dir.path()).mkdir("locked"));
        const std::string file = path("locked/MZ_710");
        put(file, "old\r\n");
        const QString folder = dir.path() + "/locked";
        const auto readOnly = QFile::ReadOwner | QFile::ExeOwner;
        // The owner may list and enter the folder but not change its entries, so no new file can
        // take the old one's place.
        ASSERT_TRUE(QFile::setPermissions(folder, readOnly));
        // The file may still be written but not read. The refused write is thus due to the folder
        // alone, and the refused read to the file.
        ASSERT_TRUE(QFile::setPermissions(QString::fromStdString(file), QFile::WriteOwner));

        const auto written = store.writeText(file, "new\r\n");
        const auto read = store.readText(file);

        // Permissions come back before the checks: contentsOf would otherwise return its marker,
        // and the temporary folder could not be cleared away.
        QFile::setPermissions(QString::fromStdString(file), QFile::ReadOwner | QFile::WriteOwner);
        QFile::setPermissions(folder, readOnly | QFile::WriteOwner);
        EXPECT_FALSE(written.ok);
        EXPECT_FALSE(written.error.empty());
        EXPECT_FALSE(read.ok) << "a file without read permission";
        EXPECT_FALSE(read.error.empty());
        EXPECT_EQ(contentsOf(file), "old\r\n");
        EXPECT_EQ(entries("locked"), QStringList{"MZ_710"});
    });
}

}  // namespace
}  // namespace ampdesk
