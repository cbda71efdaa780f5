#pragma once

#include <string>
#include <vector>

#include "dialogs.h"
#include "file_store.h"

namespace ampdesk {

// Asks for a file name with the save dialog and writes the lines there, each
// followed by CR LF. Cancelling writes nothing and says nothing; a failed
// write leaves the file as it was and says why. True when written.
bool saveLinesWithDialog(Dialogs& dialogs, FileStore& files, const FileDialogOptions& options,
                         const std::vector<std::string>& lines);

// The message shown when a file cannot be read or written.
std::string fileErrorMessage(const std::string& path, const std::string& error);

}  // namespace ampdesk
