/*
 * Asks for a path, writes the lines there and shows a message when the write fails, either at once
 * or from a timer whose handler makes the same call. That handler keeps references to dialogs,
 * files and lines, so all three must outlive the timer, while options is moved into it.
 */
#include "save_lines.h"

#include "group_file.h"

namespace ampdesk {

namespace {
constexpr int kSaveDialogDelayMs = 10;
}  // namespace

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
        return false;
    }
    return true;
}

std::unique_ptr<Timer> createSaveDialogTimer(Scheduler& scheduler, std::string name,
                                             Dialogs& dialogs, FileStore& files,
                                             FileDialogOptions options,
                                             const std::vector<std::string>& lines) {
    auto timer = scheduler.createTimer(std::move(name), kSaveDialogDelayMs);
    Timer* self = timer.get();
    timer->setHandler([self, &dialogs, &files, options = std::move(options), &lines] {
        // Stopped before the modal dialog opens, so that a tick arriving while it is up cannot
        // open a second one.
        self->stop();
        saveLinesWithDialog(dialogs, files, options, lines);
    });
    return timer;
}

}  // namespace ampdesk
