#pragma once

#include "file_store.h"

namespace ampdesk {

// Files on disk through QFile; writes go through QSaveFile, so the old file
// stays in place until the new contents are completely on disk.
class QtFileStore : public FileStore {
public:
    FileReadResult readText(const std::string& path) override;
    FileWriteResult writeText(const std::string& path, const std::string& contents) override;
};

}  // namespace ampdesk
