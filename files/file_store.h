#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace ampdesk {

// What reading a file gave: its bytes, or a plain message saying why not.
struct FileReadResult {
    bool ok = false;
    std::string text;
    std::string error;
};

// The same, cut into lines.
struct FileLinesResult {
    bool ok = false;
    std::vector<std::string> lines;
    std::string error;
};

struct FileWriteResult {
    bool ok = false;
    std::string error;
};

// The program's only way to the PC's files. Paths are UTF-8 and used exactly
// as the user entered them. Error messages are plain text for a message box;
// they do not repeat the path.
class FileStore {
public:
    // Our files are at most 20 lines of 666 bytes; anything far larger (a
    // wrong file picked, a device) is refused instead of read into memory.
    static constexpr std::size_t kMaxReadSize = 1024 * 1024;

    virtual ~FileStore() = default;

    // The whole file. Fails for a missing or unreadable file, a folder, or a
    // file larger than kMaxReadSize.
    virtual FileReadResult readText(const std::string& path) = 0;

    // Replaces the file's contents. On failure the file is as it was before:
    // never half written, never missing when it existed.
    virtual FileWriteResult writeText(const std::string& path, const std::string& contents) = 0;

    // readText cut into lines by splitLines.
    FileLinesResult readLines(const std::string& path);
};

}  // namespace ampdesk
