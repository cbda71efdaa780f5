/*
 * Checks the in-memory file store, including the read and write failures it can be told to
 * produce. Files are placed directly with setFile or through writeText, and read back whole or as
 * lines. The failures have to be set up before the call they are meant to hit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "memory_file_store.h"

namespace ampdesk {
namespace {

TEST(MemoryFileStore, ReadsBackWhatWasWrittenAndCutsLines) {
    MemoryFileStore store;
    ASSERT_TRUE(store.writeText("/g", "AB\r\nCD\r\n").ok);
    const auto read = store.readText("/g");
    EXPECT_TRUE(read.ok);
    EXPECT_EQ(read.text, "AB\r\nCD\r\n");
    const auto lines = store.readLines("/g");
    EXPECT_TRUE(lines.ok);
    EXPECT_EQ(lines.lines, (std::vector<std::string>{"AB", "CD"}));
    EXPECT_EQ(store.writeAttempts(), 1);
}

TEST(MemoryFileStore, ReadFailuresCarryAMessage) {
    MemoryFileStore store;
    store.setFile("/locked", "AB");
    store.failRead("/locked", "Permission denied");
    // One byte above the limit is enough to be refused.
    store.setFile("/huge", std::string(FileStore::kMaxReadSize + 1, 'A'));

    for (const char* path : {"/missing", "/locked", "/huge"}) {
        const auto lines = store.readLines(path);
        EXPECT_FALSE(lines.ok) << path;
        EXPECT_FALSE(lines.error.empty()) << path;
        EXPECT_TRUE(lines.lines.empty()) << path;
    }
    EXPECT_EQ(store.readText("/locked").error, "Permission denied");
}

TEST(MemoryFileStore, AFullDiskKeepsTheOldContents) {
    MemoryFileStore store;
    store.setFile("/g", "old");
    // The limit counts bytes of one text and includes the limit itself: the 14 bytes of "new and
    // longer" fail, while the 4 bytes of "fits" still go through.
    store.failWritesAfter(4, "No space left on device");

    const auto failed = store.writeText("/g", "new and longer");
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.error, "No space left on device");
    EXPECT_EQ(store.file("/g"), "old");
    EXPECT_FALSE(store.writeText("/new", "new and longer").ok);
    EXPECT_EQ(store.file("/new"), std::nullopt);

    EXPECT_TRUE(store.writeText("/g", "fits").ok);
    EXPECT_EQ(store.file("/g"), "fits");
    // Failed writes count as attempts, so two refusals and one success make 3; placing the file
    // with setFile does not count.
    EXPECT_EQ(store.writeAttempts(), 3);
}

}  // namespace
}  // namespace ampdesk
