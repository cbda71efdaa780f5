/*
 * Joins reading a file with cutting its text into lines, whichever store does the reading.
 */
#include "file_store.h"

#include "text_lines.h"

namespace ampdesk {

FileLinesResult FileStore::readLines(const std::string& path) {
    FileReadResult read = readText(path);
    if (!read.ok) return {false, {}, read.error};
    return {true, splitLines(read.text), {}};
}

}  // namespace ampdesk
