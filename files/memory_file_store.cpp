/*
 * Keeps files in a map from path to contents, with planned failures kept apart from them. Reads
 * and writes look at the planned failures first, so the stored files are untouched by a refusal.
 */
#include "memory_file_store.h"

#include <utility>

namespace ampdesk {

void MemoryFileStore::setFile(const std::string& path, std::string contents) {
    m_files[path] = std::move(contents);
}

void MemoryFileStore::removeFile(const std::string& path) {
    m_files.erase(path);
}

std::optional<std::string> MemoryFileStore::file(const std::string& path) const {
    auto it = m_files.find(path);
    if (it == m_files.end()) return std::nullopt;
    return it->second;
}

void MemoryFileStore::failRead(const std::string& path, std::string message) {
    m_readFailures[path] = std::move(message);
}

void MemoryFileStore::failWritesAfter(std::size_t bytes, std::string message) {
    // The limit holds for each write by itself and is not used up: with 10, any number of 10-byte
    // writes succeed and an 11-byte one fails.
    m_writeRoom = bytes;
    m_writeFailure = std::move(message);
}

// Files and the count of write attempts stay as they are.
void MemoryFileStore::clearFailures() {
    m_readFailures.clear();
    m_writeRoom.reset();
    m_writeFailure.clear();
}

FileReadResult MemoryFileStore::readText(const std::string& path) {
    // Looked up before the files, so the planned message is given even for a path that holds no
    // file.
    if (auto failure = m_readFailures.find(path); failure != m_readFailures.end())
        return {false, {}, failure->second};
    auto it = m_files.find(path);
    if (it == m_files.end()) return {false, {}, "No such file or directory"};
    // Exactly kMaxReadSize bytes are still read; one more is refused.
    if (it->second.size() > kMaxReadSize) return {false, {}, "File too large"};
    return {true, it->second, {}};
}

FileWriteResult MemoryFileStore::writeText(const std::string& path, const std::string& contents) {
    ++m_writeAttempts;
    if (m_writeRoom && contents.size() > *m_writeRoom) return {false, m_writeFailure};
    m_files[path] = contents;
    return {true, {}};
}

}  // namespace ampdesk
