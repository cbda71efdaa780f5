// The store on a POSIX file system: its error texts, permissions and limits.
#ifndef _WIN32
#include "plain_file_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../files_qt/file_size_limit.h"
#include "as_unprivileged_user.h"
#include "temp_folder.h"

namespace ampdesk {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;
using Names = std::vector<std::string>;

// The command line's store, on the real disk; the same promises as the
// window's store.
class PlainFileStoreTest : public ::testing::Test {
protected:
    // A new fixture object is made for each test, so no test sees the files of another.
    TempFolder dir;
    PlainFileStore store;

    // A fatal failure here keeps the test body from running, so nothing is written when the folder
    // could not be made.
    void SetUp() override { ASSERT_TRUE(dir.ok()); }
};

TEST_F(PlainFileStoreTest, WritesAndReadsBackEveryByteUnderTheNameAsGiven) {
    const std::string file = dir / "组 8MZ_710";
    // Two lines of 664 characters with their breaks, 1332 bytes. Upper and lower case and both CR
    // LF pairs must come back unchanged, so the store may translate neither.
    const std::string text = std::string(664, 'A') + "\r\n" + std::string(664, 'b') + "\r\n";

    ASSERT_TRUE(store.writeText(file, text).ok);
    EXPECT_EQ(TempFolder::contentsOf(file), text);
    const auto read = store.readText(file);
    EXPECT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.text, text);

    ::chmod(file.c_str(), 0640);
    // The second text is far shorter than the first, so any rest of the old contents would show.
    // The listing then proves that the replacement left no second file beside it.
    ASSERT_TRUE(store.writeText(file, "short\r\n").ok);
    EXPECT_EQ(TempFolder::contentsOf(file), "short\r\n");
    EXPECT_EQ(TempFolder::entries(dir.path()), Names{"组 8MZ_710"});
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask drops the file type bits of st_mode and leaves the nine permission bits.
    EXPECT_EQ(info.st_mode & 0777, 0640u) << "a replaced file keeps its permissions";
}

TEST_F(PlainFileStoreTest, ReadFailuresCarryTheSystemsMessage) {
    TempFolder::put(dir / "plain", "AB\r\n");
    TempFolder::put(dir / "huge", std::string(FileStore::kMaxReadSize + 1, 'A'));
    // Exactly kMaxReadSize bytes must still be read, while the one byte more in "huge" is refused,
    // so the limit is inclusive.
    TempFolder::put(dir / "limit", std::string(FileStore::kMaxReadSize, 'A'));
    fs::create_directory(dir / "folder");

    const struct {
        const char* what;
        std::string path;
        std::string error;
    } cases[] = {
        {"a missing file", dir / "missing", "No such file or directory"},
        {"a folder", dir / "folder", "Is a directory"},
        {"below a regular file", dir / "plain/file", "Not a directory"},
        {"a file far larger than ours", dir / "huge", "File too large"},
        {"a device that never ends", "/dev/zero", "File too large"},
    };
    // The messages are compared word for word. /dev/zero never reaches an end of file, so the read
    // has to stop at a bound of its own instead of waiting for the end.
    for (const auto& c : cases) {
        const auto read = store.readText(c.path);
        EXPECT_FALSE(read.ok) << c.what;
        EXPECT_EQ(read.error, c.error) << c.what;
        EXPECT_TRUE(read.text.empty()) << c.what;
    }
    EXPECT_EQ(store.readText(dir / "limit").text.size(), FileStore::kMaxReadSize);
}

TEST_F(PlainFileStoreTest, AWriteThatCannotStartLeavesEverythingAsItWas) {
    TempFolder::put(dir / "plain", "old\r\n");
    fs::create_directory(dir / "folder");
    TempFolder::put(dir / "folder/inside", "kept\r\n");

    const struct {
        const char* what;
        std::string path;
    } cases[] = {
        {"a folder chosen", dir / "folder"},
        {"below a regular file", dir / "plain/file"},
        {"in a folder that does not exist", dir / "none/file"},
        {"on a file system that takes no files", "/proc/version"},
    };
    // Each path fails for a different reason, but all must report an error and leave the disk
    // alone. The listings after the loop would show a temporary file left in either folder.
    for (const auto& c : cases) {
        const auto written = store.writeText(c.path, "new\r\n");
        EXPECT_FALSE(written.ok) << c.what;
        EXPECT_FALSE(written.error.empty()) << c.what;
    }
    EXPECT_EQ(TempFolder::contentsOf(dir / "plain"), "old\r\n");
    EXPECT_EQ(TempFolder::contentsOf(dir / "folder/inside"), "kept\r\n");
    EXPECT_EQ(TempFolder::entries(dir.path()), (Names{"folder", "plain"}));
    EXPECT_EQ(TempFolder::entries(dir / "folder"), Names{"inside"});
}

TEST_F(PlainFileStoreTest, ADiskFillingUpMidWriteLeavesTheOldFileInPlace) {
    const std::string file = dir / "8MZ_710";
    const std::string old = std::string(664, 'C') + "\r\n";
    TempFolder::put(file, old);

    // Declared outside the inner block so that the result outlives the limit, which is lifted at
    // the closing brace before the checks run.
    FileWriteResult written;
    {
        test::FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.ok());
        // 20 * 666 * 4 is 53280 bytes against a limit of 4096, so the write starts and then fails
        // part of the way. Writing straight into the old file would already have destroyed it by
        // then.
        written = store.writeText(file, std::string(20 * 666 * 4, 'D'));
    }
    EXPECT_FALSE(written.ok);
    EXPECT_EQ(written.error, "File too large");
    // Compared as a plain truth value, so a mismatch prints the short message and not the long
    // contents.
    EXPECT_TRUE(TempFolder::contentsOf(file) == old) << "the old file was replaced";
    EXPECT_EQ(TempFolder::entries(dir.path()), Names{"8MZ_710"});
}

TEST_F(PlainFileStoreTest, AReadOnlyFolderRefusesTheWriteAndKeepsTheOldFile) {
    // Root passes the permission checks of the file system, so the refusals can only be seen as an
    // ordinary user.
    test::asUnprivilegedUser(dir.path().string(), [&] {
        ASSERT_TRUE(fs::create_directory(dir / "locked"));
        const std::string file = dir / "locked/MZ_710";
        TempFolder::put(file, "old\r\n");
        // 0500 lets the owner list and enter the folder but not create, rename or remove anything
        // in it.
        ASSERT_EQ(::chmod((dir / "locked").c_str(), 0500), 0);
        // 0200 leaves the file itself writable but not readable. The write is therefore refused
        // because of the folder, and the read because of the file.
        ASSERT_EQ(::chmod(file.c_str(), 0200), 0);

        // Both calls are made while the modes are in force, and the checks wait until these are
        // restored, since contentsOf has to read the file again.
        const auto written = store.writeText(file, "new\r\n");
        const auto read = store.readText(file);

        ::chmod(file.c_str(), 0600);
        ::chmod((dir / "locked").c_str(), 0700);
        EXPECT_FALSE(written.ok);
        EXPECT_EQ(written.error, "Permission denied");
        EXPECT_FALSE(read.ok) << "a file without read permission";
        EXPECT_EQ(read.error, "Permission denied");
        EXPECT_EQ(TempFolder::contentsOf(file), "old\r\n");
        EXPECT_EQ(TempFolder::entries(dir / "locked"), Names{"MZ_710"});
    });
}

}  // namespace
}  // namespace ampdesk

#endif
