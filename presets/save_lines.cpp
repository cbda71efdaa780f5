/*
 * Asks for a path, turns the lines into one text with groupFileText and writes it, showing an
 * error message that names the path when the write fails.
 */
#include "save_lines.h"

#include "group_file.h"

namespace ampdesk {

std::string fileErrorMessage(const std::string& path, const std::string& error) {
    return path + "\n" + error;
}

bool saveLinesWithDialog(Dialogs& dialogs, FileStore& files, const FileDialogOptions& options,
                         const std::vector<std::string>& lines) {
    const auto path = dialogs.getSaveFileName(options);
    if (!path) return false;
    const auto result = files.writeText(*path, groupFileText(lines));
    if (!result.ok) {
        dialogs.showMessage(fileErrorMessage(*path, result.error), {}, MessageIcon::Error);
        // The user has already been told, so a caller needs no second message.
        return false;
    }
    return true;
}

}  // namespace ampdesk
