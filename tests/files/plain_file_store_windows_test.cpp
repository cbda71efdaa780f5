// The store on Windows: names in UTF-8, a replace that is whole or nothing,
// and the system's own words when something is refused.
#ifdef _WIN32
#include <gtest/gtest.h>
#include <windows.h>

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

    void SetUp() override { ASSERT_TRUE(dir.ok()); }
};

TEST_F(PlainFileStoreWindowsTest, AChineseNameIsWrittenReplacedAndReadBackWhole) {
    const std::string file = dir / "安装 组 8MZ_710";
    const std::string text = std::string(664, 'A') + "\r\n" + std::string(664, 'b') + "\r\n";

    ASSERT_TRUE(store.writeText(file, text).ok);
    EXPECT_EQ(TempFolder::contentsOf(file), text);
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

    const struct {
        const char* what;
        std::string path;
        std::string readError;  // empty: any text of the system's
    } cases[] = {
        {"a missing file", dir / "missing", ""},
        {"in a folder that does not exist", dir / "none/file", ""},
        {"a folder", dir / "folder", "Is a directory"},
    };
    for (const auto& c : cases) {
        const auto read = store.readText(c.path);
        EXPECT_FALSE(read.ok) << c.what;
        EXPECT_FALSE(read.error.empty()) << c.what;
        if (!c.readError.empty()) {
            EXPECT_EQ(read.error, c.readError) << c.what;
        }
        const auto written = store.writeText(c.path, "new\r\n");
        EXPECT_FALSE(written.ok) << c.what;
        EXPECT_FALSE(written.error.empty()) << c.what;
    }
    EXPECT_EQ(store.readText(dir / "huge").error, "File too large");
    EXPECT_EQ(TempFolder::contentsOf(dir / "plain"), "old\r\n");
    EXPECT_EQ(TempFolder::entries(dir.path()), (Names{"folder", "huge", "plain"}));
}

TEST_F(PlainFileStoreWindowsTest, AReadOnlyFileIsNotReplacedAndNoTemporaryStays) {
    const std::string file = dir / "MZ_710";
    TempFolder::put(file, "old\r\n");
    const auto wide = TempFolder::pathOf(file).wstring();
    ASSERT_TRUE(::SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_READONLY));

    const auto written = store.writeText(file, "new\r\n");
    ::SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);

    EXPECT_FALSE(written.ok);
    EXPECT_FALSE(written.error.empty());
    EXPECT_EQ(TempFolder::contentsOf(file), "old\r\n");
    EXPECT_EQ(TempFolder::entries(dir.path()), Names{"MZ_710"});
}

}  // namespace
}  // namespace ampdesk
#endif
