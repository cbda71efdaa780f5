#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dialogs.h"
#include "file_store.h"
#include "scheduler.h"

namespace ampdesk {

// Asks for a file name with the save dialog and writes the lines there, each
// followed by CR LF. Cancelling writes nothing and says nothing; a failed
// write leaves the file as it was and says why. True when written.
bool saveLinesWithDialog(Dialogs& dialogs, FileStore& files, const FileDialogOptions& options,
                         const std::vector<std::string>& lines);

// The 10 ms one-shot timer of a file save: it lets the pass that handled the
// amplifier's answer end before the modal save dialog opens, then saves
// lines as they are when it fires.
std::unique_ptr<Timer> createSaveDialogTimer(Scheduler& scheduler, std::string name,
                                             Dialogs& dialogs, FileStore& files,
                                             FileDialogOptions options,
                                             const std::vector<std::string>& lines);

// The message shown when a file cannot be read or written.
std::string fileErrorMessage(const std::string& path, const std::string& error);

}  // namespace ampdesk
