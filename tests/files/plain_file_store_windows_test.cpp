// The store on Windows: names in UTF-8, a replace that leaves nothing
// beside the file, and the system's own words when something is refused.
#ifdef _WIN32
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "plain_file_store.h"
#include "temp_folder.h"

namespace ampdesk {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;
using Names = std::vector<std::string>;

class PlainFileStoreWindowsTest : public ::testing::Test {
protected:
    TempFolder dir;
    PlainFileStore store;

    // Asserted here because a fatal failure in SetUp skips the test body, whereas a constructor
    // cannot use ASSERT_TRUE.
    void SetUp() override { ASSERT_TRUE(dir.ok()); }
};

TEST_F(PlainFileStoreWindowsTest, AChineseNameIsWrittenReplacedAndReadBackWhole) {
    const std::string file = dir / "安装 组 8MZ_710";
    // 1332 bytes with both CR LF pairs; a file opened in text mode on Windows would turn each LF
    // into CR LF and change the length.
    const std::string text = std::string(664, 'A') + "\r\n" + std::string(664, 'b') + "\r\n";

    ASSERT_TRUE(store.writeText(file, text).ok);
    EXPECT_EQ(TempFolder::contentsOf(file), text);
    // Replaces the long text with 7 bytes, so a leftover of the first one would show in the read
    // that follows.
    ASSERT_TRUE(store.writeText(file, "short\r\n").ok);
    const auto read = store.readText(file);
    EXPECT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.text, "short\r\n");
    EXPECT_EQ(TempFolder::entries(dir.path()), Names{"安装 组 8MZ_710"}) << "nothing beside it";
}

TEST_F(PlainFileStoreWindowsTest, RefusalsCarryTheSystemsMessageAndLeaveEverythingAsItWas) {
    TempFolder::put(dir / "plain", "old\r\n");
    TempFolder::put(dir / "huge", std::string(FileStore::kMaxReadSize + 1, 'A'));
    fs::create_directory(dir.path() / "folder");
    TempFolder::put(dir / "folder/inside", "kept\r\n");

    // One table for both directions: reads selects readText or writeText. Where error is filled
    // in, the message must match exactly; where it is empty, any message will do, as long as there
    // is one.
    const struct {
        const char* what;
        std::string path;
        bool reads;
        std::string error;  // empty: any text of the system's
    } cases[] = {
        {"reading a missing file", dir / "missing", true, ""},
        {"reading a folder", dir / "folder", true, "Is a directory"},
        {"reading a file far larger than ours", dir / "huge", true, "File too large"},
        {"writing over a folder", dir / "folder", false, "Is a directory"},
        {"writing into a folder that does not exist", dir / "none/file", false, ""},
    };
    for (const auto& c : cases) {
        // Adds the name of the case to every failure in this pass of the loop, including the ones
        // without a message of their own.
        SCOPED_TRACE(c.what);
        const auto result =
            c.reads ? store.readText(c.path).error : store.writeText(c.path, "new\r\n").error;
        EXPECT_FALSE(result.empty());
        if (!c.error.empty()) {
            EXPECT_EQ(result, c.error);
        }
    }
    EXPECT_EQ(TempFolder::contentsOf(dir / "plain"), "old\r\n");
    EXPECT_EQ(TempFolder::contentsOf(dir / "folder/inside"), "kept\r\n");
    // The three entries are the ones made above, so neither refused write has left a file behind,
    // and "none" was not created to make room for its file.
    EXPECT_EQ(TempFolder::entries(dir.path()), (Names{"folder", "huge", "plain"}));
}

}  // namespace
}  // namespace ampdesk
#endif
