#pragma once

#include <string>

#include "file_store.h"

namespace ampdesk {

// The files of the PC for the command line, which has no Qt: the same
// promises as the window's store. A write goes to a temporary file beside
// the target, is flushed to the disk and then renamed over the target, so
// the target is either the old file or the whole new one, and a failed
// write leaves no temporary file behind.
class PlainFileStore : public FileStore {
public:
    FileReadResult readText(const std::string& path) override;
    FileWriteResult writeText(const std::string& path, const std::string& contents) override;
};

}  // namespace ampdesk
