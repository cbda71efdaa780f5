#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>

#include "file_store.h"

namespace ampdesk {

// Files held in memory, for tests: can refuse to read a file, and can act as
// a disk that fills up in the middle of a write.
class MemoryFileStore : public FileStore {
public:
    void setFile(const std::string& path, std::string contents);
    void removeFile(const std::string& path);
    // The contents of a file; nullopt when there is none.
    std::optional<std::string> file(const std::string& path) const;

    // Reading path fails with message (the file itself stays).
    void failRead(const std::string& path, std::string message = "Permission denied");
    // From now on a write that goes past `bytes` bytes fails with message,
    // and the file keeps what it held before. Shorter writes succeed.
    void failWritesAfter(std::size_t bytes, std::string message = "No space left on device");
    void clearFailures();

    // Every writeText call, successful or not.
    int writeAttempts() const { return m_writeAttempts; }

    FileReadResult readText(const std::string& path) override;
    FileWriteResult writeText(const std::string& path, const std::string& contents) override;

private:
    std::map<std::string, std::string> m_files;
    std::map<std::string, std::string> m_readFailures;
    std::optional<std::size_t> m_writeRoom;
    std::string m_writeFailure;
    int m_writeAttempts = 0;
};

}  // namespace ampdesk
