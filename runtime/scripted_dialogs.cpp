/*
 * Stands in for the user: each dialog is recorded, then the one-time hook runs, then the next
 * scripted answer is taken from the front of its queue. Open and save dialogs share one routine
 * but have separate queues.
 */
#include "scripted_dialogs.h"

#include <utility>

namespace ampdesk {

void ScriptedDialogs::showMessage(const std::string& text, const std::string& caption,
                                  MessageIcon icon) {
    m_records.push_back({Kind::Message, text, caption, icon, DefaultButton::Yes, {}});
    runWhileOpen();
}

void ScriptedDialogs::runWhileOpen() {
    // Taken first: the hook may open a dialog of its own.
    if (auto hook = std::exchange(m_whileOpen, {})) hook();
}

bool ScriptedDialogs::askYesNo(const std::string& text, const std::string& caption,
                               MessageIcon icon, DefaultButton defaultButton) {
    m_records.push_back({Kind::Question, text, caption, icon, defaultButton, {}});
    // The hook runs before the queue is read, so it can still script this answer; a question it
    // asks itself takes the front answer first.
    runWhileOpen();
    if (m_answers.empty()) return false;
    bool yes = m_answers.front();
    m_answers.pop_front();
    return yes;
}

std::optional<std::string> ScriptedDialogs::getOpenFileName(const FileDialogOptions& options) {
    return fileDialog(Kind::Open, options, m_openPaths);
}

std::optional<std::string> ScriptedDialogs::getSaveFileName(const FileDialogOptions& options) {
    return fileDialog(Kind::Save, options, m_savePaths);
}

std::optional<std::string> ScriptedDialogs::fileDialog(
    Kind kind, const FileDialogOptions& options, std::deque<std::optional<std::string>>& paths) {
    // The record is added before the hook runs, so a nested dialog is listed after this one. The
    // filter label goes into text and the title into caption.
    m_records.push_back(
        {kind, options.filterLabel, options.title, MessageIcon::None, DefaultButton::No, options});
    runWhileOpen();
    if (paths.empty()) return std::nullopt;
    // A scripted nullopt is used up like a path and also means cancelled.
    auto path = paths.front();
    paths.pop_front();
    return path;
}

std::vector<std::string> ScriptedDialogs::messages() const {
    std::vector<std::string> out;
    for (const auto& r : m_records)
        if (r.kind == Kind::Message) out.push_back(r.text);
    return out;
}

}  // namespace ampdesk
